// Every control of every layer a player can open, and of the home and result screens
// beneath them, is reached by Tab alone. Each layer is opened the way a player opens it
// (real SDL presses and keys, in the scenes the game registers); what the ring must reach
// is read from the layer's own objects: every enabled control that shows on screen, not a
// count written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/IPointerClick.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/data/GameData.h"
#include "game/scenes/PlayManager.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "tests/game/KeyedSessionKit.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/SdlEventsKit.h"

using engine::GameObject;
using game::GameData;
using game::testing::KeyTap;
using game::testing::MouseTap;

namespace {

bool IsControl(const GameObject* go);

bool HoldsControls(const GameObject* go) {
    const engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeSelf() && (IsControl(child) || HoldsControls(child))) return true;
    }
    return false;
}

// Whatever takes a press or a drag now: a button, slider or field that is interactable;
// any other tap handler; a list with more than it shows (walked through its entries when
// those are controls); the icon carousel in change mode.
bool IsControl(const GameObject* go) {
    for (auto& c : go->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<engine::Selectable*>(c.get())) return s->IsInteractable();
        if (auto* list = dynamic_cast<engine::ScrollRect*>(c.get())) {
            if (list->maxOffset() > 0.5f && !(list->content && HoldsControls(list->content->gameObject()))) return true;
            continue;
        }
        if (auto* carousel = dynamic_cast<game::PanelMyPageScroll*>(c.get())) {
            if (carousel->isOn) return true;
            continue;
        }
        if (dynamic_cast<engine::IPointerClick*>(c.get())) return true;
    }
    return false;
}

bool InListContent(const GameObject* go, const GameObject* maskOwner) {
    auto* list = maskOwner->Get<engine::ScrollRect>();
    if (!list || !list->content) return false;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == list->content->gameObject()) return true;
    return false;
}

// On screen, not faded out, not a backdrop, and not cut off by a mask (an entry of a
// scrolling list counts: it is there to be scrolled to).
bool Shows(const GameObject* go) {
    auto* rect = go->Get<engine::UiRect>();
    if (!rect || engine::CanvasGroup::AlphaAt(go) < 0.05f || !engine::CanvasGroup::InteractableAt(go)) return false;
    const engine::UiBounds b = rect->ScreenBounds();
    const engine::Vec2 c = b.center(), screen = engine::Canvas::ScreenSize();
    if (b.w < 2 || b.h < 2) return false;
    // A backdrop over the whole screen is a tap outside the layer, which the back key does.
    if (b.w >= screen.x && b.h >= screen.y) return false;
    for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        const GameObject* up = t->gameObject();
        if (!up->Get<engine::RectMask>()) continue;
        if (InListContent(go, up)) return true;
        if (!up->Get<engine::UiRect>()->ScreenBounds().Contains(c)) return false;
    }
    return c.x >= 0 && c.y >= 0 && c.x <= screen.x && c.y <= screen.y;
}

void Collect(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeSelf()) return;
    if (IsControl(go) && Shows(go)) out.push_back(go);
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), out);
}

bool Under(const GameObject* go, const GameObject* root) {
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

struct LayerCase {
    std::string layer;  // what is on top once it is open; "" for a screen beneath every layer
    std::string scene;  // where the run starts: "" for home
    std::function<void(engine::testing::Harness&)> open;
};

void Tap(engine::testing::Harness& h, const std::string& name, double settle = 0.6) {
    ASSERT_TRUE(MouseTap(h, name)) << name;
    h.Seconds(settle);
}

void OpenChangeMode(engine::testing::Harness& h) {
    Tap(h, "ButtonMyPage");
    Tap(h, "ButtonChangeIcon");
}

const std::vector<LayerCase>& Cases() {
    static const std::vector<LayerCase> cases = {
        {"", "", [](auto&) {}},  // the home screen itself
        {"", "", [](auto& h) {
             game::PlayManager::Instance()->score = 120;
             ASSERT_TRUE(game::testing::GoTo(h, game::Data::scene_result));
             h.Seconds(5);  // its buttons are in
         }},
        {"PanelShop", "", [](auto& h) { Tap(h, "ButtonShop"); }},
        {"PanelBallSkin", "", [](auto& h) { Tap(h, "ButtonBall"); }},
        {"PanelMyPage", "", [](auto& h) { Tap(h, "ButtonMyPage"); }},
        {"PanelMyPage", "", OpenChangeMode},  // change mode: the carousel and its buttons
        {"PanelRanking", "", [](auto& h) { Tap(h, "ButtonRanking", 1.5); }},
        {"Settings", "", [](auto& h) { Tap(h, "ButtonSettings"); }},
        {"Popup_Controls", "", [](auto& h) {
             Tap(h, "ButtonSettings");
             Tap(h, "ButtonControls");
         }},
        {"PopupBuy", "", [](auto& h) {
             GameData::SetCoin(5000);
             OpenChangeMode(h);
             Tap(h, "Icon1");
             Tap(h, "ButtonBuyCoin");
         }},
        {"Popup_Exit", "", [](auto& h) {
             KeyTap(h, SDL_SCANCODE_ESCAPE);
             h.Seconds(0.6);
         }},
        {"NickName", "", [](auto& h) {
             Tap(h, "ButtonMyPage");
             Tap(h, "ButtonName");
         }},
        {"Popup_InputName", "", [](auto& h) {
             GameData::SetNickNameChosen(true);
             Tap(h, "ButtonMyPage");
             Tap(h, "ButtonName");
         }},
        {"PanelStart", "", [](auto& h) {
             GameData::SetTurn(120);
             GameData::SetSave_Turn(120);
             Tap(h, "ButtonPlay");
         }},
        {"PopupPause", game::Data::scene_play, [](auto& h) {
             h.Seconds(1);
             KeyTap(h, SDL_SCANCODE_ESCAPE);
             h.Seconds(0.6);
         }},
        {"PopupContinue", game::Data::scene_play, game::testing::PlayToTheOffer},
    };
    return cases;
}

}  // namespace

TEST(FocusReach, TabReachesEveryControlThatShowsOnEveryLayer) {
    int index = 0;
    for (const LayerCase& c : Cases()) {
        SCOPED_TRACE(c.layer + " (case " + std::to_string(index) + ")");
        engine::testing::Harness h(game::testing::KeyedSessionOptions("finish", c.scene));
        if (c.scene.empty()) {
            ASSERT_NE(game::testing::GoHome(h), nullptr);
        }
        c.open(h);
        if (HasFatalFailure()) return;
        engine::LayerStack& stack = engine::LayerStack::Instance();
        ASSERT_EQ(stack.TopName(), c.layer);
        // A layer's own objects; for a screen, every canvas on show.
        std::vector<GameObject*> roots;
        if (c.layer.empty()) {
            for (engine::Canvas* canvas : engine::Canvas::DrawOrder()) roots.push_back(canvas->gameObject());
        } else {
            roots.push_back(stack.TopRoot());
        }
        ASSERT_NE(roots.front(), nullptr);

        std::vector<GameObject*> want;
        for (GameObject* root : roots) Collect(root, want);
        ASSERT_FALSE(want.empty()) << "a layer with nothing to press";
        std::set<GameObject*> reached;
        bool shot = false;
        for (size_t i = 0; i < 2 * want.size() + 2; ++i) {
            KeyTap(h, SDL_SCANCODE_TAB);
            GameObject* at = engine::FocusNavigator::Instance().focused();
            ASSERT_NE(at, nullptr);
            EXPECT_TRUE(std::any_of(roots.begin(), roots.end(), [&](GameObject* r) { return Under(at, r); }))
                << at->name() << " lies beneath the top layer";
            reached.insert(at);
            // The ring on a list or on the carousel: keep the look of it.
            const bool steps = at->Get<engine::ScrollRect>() || at->name() == "IconScroll";
            if (steps && !shot) {
                h.Frames(1);
                EXPECT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/focus-" + at->name() + ".png"));
                shot = true;
            }
        }
        for (GameObject* go : want) EXPECT_TRUE(reached.count(go)) << go->name() << " is never reached by Tab";
        ++index;
    }
}

// The carousel strip spans the card; the ring goes round the centred slot, where the
// icon that Return would choose sits.
TEST(FocusReach, TheCarouselRingGoesRoundTheCentredSlot) {
    engine::testing::Harness h(game::testing::KeyedSessionOptions("finish"));
    ASSERT_NE(game::testing::GoHome(h), nullptr);
    OpenChangeMode(h);
    GameObject* strip = h.Find("IconScroll");
    ASSERT_NE(strip, nullptr);
    GameObject* at = nullptr;
    for (int i = 0; i < 40 && at != strip; ++i) {
        KeyTap(h, SDL_SCANCODE_TAB);
        at = engine::FocusNavigator::Instance().focused();
    }
    ASSERT_EQ(at, strip) << "Tab never reached the carousel";
    // The ring is placed as a frame is drawn.
    EXPECT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/focus-carousel.png"));
    GameObject* ring = h.Find("FocusRing/Ring");
    GameObject* slot = h.Find("CenterFrame");
    ASSERT_TRUE(ring && slot);
    ASSERT_TRUE(ring->activeInHierarchy());
    const engine::UiBounds r = ring->Get<engine::UiRect>()->ScreenBounds();
    const engine::UiBounds s = slot->Get<engine::UiRect>()->ScreenBounds();
    const engine::UiBounds whole = strip->Get<engine::UiRect>()->ScreenBounds();
    EXPECT_TRUE(r.Contains({s.x, s.y}) && r.Contains({s.xMax(), s.yMax()})) << "the ring cuts the slot";
    EXPECT_LT(r.w, s.w * 1.3f) << "the ring is wider than the slot it marks";
    EXPECT_LT(r.w, whole.w * 0.7f);
    EXPECT_NEAR(r.center().x, s.center().x, 1.0f);
}
