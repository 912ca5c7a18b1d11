// What a player sees of every screen at the window shapes a desktop gives: a phone, full
// HD, a narrow window and a short landscape one. Each frame is saved (to $VOLLEY_SHOT_DIR,
// else a temporary folder) as <screen>-<w>x<h>.png; the bars round the game continue the
// scene's background, no label is drawn too small to read, a press in a side bar still
// aims, and the longest nickname fits every box that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/GameSetup.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/result/CtrResult.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/play/ui/DragRotation.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/PlayTestKit.h"

using game::GameData;
using game::testing::Bounds;
using game::testing::Overlap;
using game::testing::ShotDir;
using Size = game::testing::LookSize;

namespace {

constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {400, 1000}, {1280, 720}};
const std::string kLongestName = "WWWWWWWWWWWW";  // the editor's limit, in the widest letter

std::string Tag(const Size& s) { return game::testing::SizeTag(s); }

struct Output {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    engine::Color At(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
};

// Whether `go` lies under an object named `name` (any name when empty).
bool Under(engine::GameObject* go, const std::string& name) {
    if (name.empty()) return true;
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->name() == name) return true;
    return false;
}

// Saves the frame, then checks what every screen owes the player at this window shape.
// `reading`: the sheet that stands over the dimmed, shrunk screen, whose labels are the ones
// to read (the bars are dimmed with the screen; beside the sheet, which runs to the canvas
// edge, they are not its colour); empty: every label, no dim.
void Look(engine::testing::Harness& h, const std::string& screen, const Size& size, const std::string& reading = "") {
    SCOPED_TRACE(screen);
    game::ShapeScreen();  // the window's shape as the binary sets it up
    ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/" + screen + "-" + Tag(size) + ".png"));
    engine::RenderModule* rm = engine::RenderModule::Instance();
    Output f;
    ASSERT_TRUE(rm->ReadPixels(f.px, f.w, f.h, true));
    const engine::PixelBox a = rm->content();
    // Bars: the top one holds the background's top colour, the bottom one its bottom
    // colour, dimmed as the screen is; side bars carry on the row they stand beside.
    const bool dimmed = !reading.empty();
    auto seen = [&](engine::Color c) {
        const engine::Color d = game::Palette::Dim;
        return dimmed ? engine::Color::Lerp(c, d.WithAlpha(1), d.a) : c;
    };
    if (a.y > 0) {
        EXPECT_TRUE(game::testing::Near(f.At(f.w / 2, 1), seen(game::Palette::BackgroundTop), 0.02f)) << "top bar";
        EXPECT_TRUE(game::testing::Near(f.At(f.w / 2, f.h - 2), seen(game::Palette::BackgroundBottom), 0.02f))
            << "bottom bar";
    }
    if (a.x > 0)
        for (int y : {f.h / 3, f.h / 2, f.h * 7 / 8}) {
            const engine::UiBounds sheet = Bounds(reading);
            if (dimmed && y >= sheet.y && y <= sheet.yMax()) continue;
            const engine::Color bar = f.At(a.x / 2, y);
            EXPECT_TRUE(game::testing::Near(bar, f.At(a.x + 1, y), 0.02f)) << "left bar, row " << y;
            if (!dimmed) {
                EXPECT_GT(bar.r + bar.g + bar.b, 0.35f) << "not a near-black band, row " << y;
            }
        }
    // The smallest type stays readable: no visible label's line is under the floor.
    for (engine::Text* t : engine::FindAll<engine::Text>()) {
        engine::UiRect* r = t->rect();
        if (t->text().empty() || !r || !t->enabled() || t->color.a <= 0 || !Under(t->gameObject(), reading)) continue;
        engine::CanvasGroup* g = t->gameObject()->GetInParent<engine::CanvasGroup>();
        if (g && g->alpha <= 0) continue;
        const engine::UiBounds b = t->DrawnBounds();
        if (b.w <= 0 || b.xMax() < 0 || b.x > a.w || b.yMax() < 0 || b.y > a.h) continue;
        EXPECT_GE(b.h, game::UiKit::kMinTextPixels * 1.1f) << t->gameObject()->name() << " \"" << t->text() << "\"";
    }
}

// A card drawn whole: no pixel column across it falls dark between two of the card's own
// colour (a seam between the pieces of its rounded box shows the background through).
void ExpectNoSeam(const std::string& card) {
    SCOPED_TRACE(card);
    Output f;
    ASSERT_TRUE(engine::RenderModule::Instance()->ReadPixels(f.px, f.w, f.h, true));
    const engine::PixelBox a = engine::RenderModule::Instance()->content();  // the card's box is within it
    const engine::UiBounds b = Bounds(card);
    ASSERT_GT(b.w, 0);
    int seams = 0;
    for (float at : {0.12f, 0.88f}) {  // clear of the card's content
        const int y = a.y + static_cast<int>(b.y + b.h * at);
        for (int x = a.x + static_cast<int>(b.x) + 1; x + 1 < a.x + static_cast<int>(b.xMax()); ++x) {
            const engine::Color l = f.At(x - 1, y), m = f.At(x, y), r = f.At(x + 1, y);
            const bool card = game::testing::Near(l, game::Palette::Panel, 0.01f) &&
                              game::testing::Near(r, game::Palette::Panel, 0.01f);
            if (card && l.r + l.g + l.b > m.r + m.g + m.b + 0.1f) ++seams;
        }
    }
    EXPECT_EQ(seams, 0);
}

engine::testing::HarnessOptions Options(const Size& s, const std::string& scene = "") {
    return game::testing::GameOptions({.scene = scene,
                                       .extra = {{"ads", "finish"}, {"player-name", "Tester"}},
                                       .windowW = s.w,
                                       .windowH = s.h});
}

bool OpenHome(engine::testing::Harness& h) {
    GameData::SetNickName(kLongestName);
    GameData::SetNickNameChosen(true);
    GameData::SetCoin(1250);
    GameData::SetGem(42);
    GameData::SetBestScore(98765);
    if (!h.LoadScene(game::Data::scene_home)) return false;
    h.Seconds(1.5);
    return true;
}

// A label's drawn text lies inside its own box and clear of `other`.
void ExpectFits(const std::string& label, const std::string& other) {
    engine::GameObject* go = engine::World::Instance().FindObject(label);
    ASSERT_NE(go, nullptr) << label;
    engine::Text* t = go->Get<engine::Text>();
    ASSERT_NE(t, nullptr) << label;
    const engine::UiBounds drawn = t->DrawnBounds(), box = Bounds(label);
    EXPECT_GT(drawn.w, 0) << label;
    EXPECT_GE(drawn.x, box.x - 1) << label << " spills out on the left";
    EXPECT_LE(drawn.xMax(), box.xMax() + 1) << label << " spills out on the right";
    EXPECT_FALSE(Overlap(drawn, Bounds(other))) << label << " runs under " << other;
}

}  // namespace

TEST(AnyWindowLook, EveryScreenAtEachWindowShape) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        {
            engine::testing::Harness h(Options(size));
            ASSERT_TRUE(OpenHome(h));
            Look(h, "home", size);
            ASSERT_TRUE(h.Click("ButtonSettings"));
            h.Seconds(0.5);
            Look(h, "settings", size, "PanelSetting");
            ASSERT_TRUE(h.Click("ButtonCloseSettings"));
            h.Seconds(0.5);
            const std::pair<const char*, const char*> panels[] = {{"ButtonShop", "shop"},
                                                                  {"ButtonBall", "skins"},
                                                                  {"ButtonMyPage", "profile"},
                                                                  {"ButtonRanking", "ranking"}};
            for (const auto& [button, screen] : panels) {
                ASSERT_TRUE(h.Click(std::string("Home/HubButtons/") + button)) << button;
                h.Seconds(0.8);
                Look(h, screen, size);
                if (std::string(screen) == "profile") ExpectNoSeam("ProfileCard");
                h.Back();
                h.Seconds(0.8);
            }
        }
        {
            play_test::Play p(Options(size, game::Data::scene_play));
            ASSERT_TRUE(p.WaitOpen());
            p.h.Seconds(0.5);
            Look(p.h, "play", size);
        }
        {
            engine::testing::Harness h(Options(size, game::Data::scene_result));
            game::PlayManager* pm = game::PlayManager::Instance();
            pm->score = 12480;
            pm->turn = 57;
            h.LoadScene(game::Data::scene_result);
            h.Frames(1);
            game::CtrResult* c = engine::Find<game::CtrResult>();
            ASSERT_TRUE(h.RunUntil([&] { return !c->isShow; }, 10));
            h.Seconds(0.5);
            Look(h, "result", size);
        }
    }
}

// The home header, the profile's name pill and the editor's title, with the longest name
// the editor takes: the type shrinks, then the end gives way to an ellipsis, and nothing
// runs under the counter, the pencil or the close button.
TEST(AnyWindowLook, TheLongestNicknameFitsEveryBoxThatShowsIt) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        engine::testing::Harness h(Options(size));
        ASSERT_TRUE(OpenHome(h));
        // The header gives the name a line of its own, clear of the counters and the
        // settings button: it reads whole.
        ExpectFits("MyInfo/TextName", "CoinGem/Coin/Icon");
        ExpectFits("MyInfo/TextName", "Home/ButtonSettings");
        EXPECT_EQ(engine::World::Instance().FindObject("MyInfo/TextName")->Get<engine::Text>()->ShownText(), kLongestName);
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonMyPage"));
        h.Seconds(0.8);
        ExpectFits("ButtonName/TextName", "ButtonName/Pencil");
        EXPECT_EQ(engine::World::Instance().FindObject("ButtonName/TextName")->Get<engine::Text>()->ShownText(),
                  kLongestName);  // shrunk to the small size at most, not cut
        ASSERT_TRUE(h.Click("ButtonName"));
        h.Seconds(0.8);
        h.Type(kLongestName);
        h.Frames(2);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/nickname-" + Tag(size) + ".png"));
        ExpectFits("Popup_InputName/Panel/Title", "Popup_InputName/Panel/ButtonClose");
        ExpectFits("Popup_InputName/Panel/InputNickName/Text Area/Text", "Popup_InputName/Panel/ButtonClose");
        // The first choice's sheet has the same card.
        ASSERT_NE(engine::Assets::Template("Panel/Panel_NickName"), nullptr);
        engine::CreateFromTemplate(*engine::Assets::Template("Panel/Panel_NickName"));
        h.Seconds(0.8);
        ExpectFits("Panel_NickName/Panel/Title", "Panel_NickName/Panel/ButtonClose");
    }
}

// In a landscape window the game stands between side bars; a press there aims at the
// field's nearest edge instead of doing nothing, and its release shoots.
TEST(AnyWindowLook, APressInASideBarAimsClampedToTheField) {
    play_test::Play p(Options({1280, 720}, game::Data::scene_play));
    ASSERT_TRUE(p.WaitOpen());
    const engine::PixelBox a = engine::RenderModule::Instance()->content();
    ASSERT_GT(a.x, 0) << "the window has side bars";
    for (const float sign : {-1.f, 1.f}) {
        ASSERT_TRUE(p.WaitOpen());
        const float x = sign < 0 ? -a.x / 2.f : a.w + a.x / 2.f;  // the middle of a bar
        const float y = a.h * 0.5f;
        engine::Input::InjectPress(x, y);
        p.h.Frames(1);
        const engine::Vec2 pivot = p.guide()->transform()->position().xy();
        const engine::Vec2 edge = engine::Camera::main()->ScreenToWorld({sign < 0 ? 0.f : a.w - 1.f, y}).xy();
        EXPECT_NEAR(p.guide()->transform()->rotation(), game::DragRotation::AimAngle(pivot, edge), 0.5f);
        const int before = p.Count("shot");
        engine::Input::InjectRelease(x, y);
        p.h.Frames(1);
        EXPECT_EQ(p.Count("shot"), before + 1);
        ASSERT_TRUE(p.WaitVolleyOver());
    }
}

// A toast reads over whatever it drops onto: the home screen and its settings sheet, every
// panel, the buy popup and the nickname popup with their dims, the play field, the pause
// and continue popups and the result: its words against its own plate at 4.5 : 1 or
// better (dark words on the lavender plate, or anything drawn over the toast, fail).
TEST(AnyWindowLook, AToastReadsOverEveryBackground) {
    engine::testing::Harness h(Options({540, 960}));
    ASSERT_TRUE(OpenHome(h));
    auto toastContrast = [&](const std::string& shot) {
        SCOPED_TRACE(shot);
        game::PlayManager::Instance()->commonUI->SetToast("No video available right now.", 2);
        h.Seconds(0.4);
        EXPECT_TRUE(h.app().Screenshot(ShotDir() + "/toast-" + shot + ".png"));
        engine::GameObject* label = engine::World::Instance().FindObject("TextToast");
        if (!label) return 0.f;
        const engine::UiBounds words = label->Get<engine::Text>()->DrawnBounds();
        engine::RenderModule* rm = engine::RenderModule::Instance();
        Output f;
        if (!rm->ReadPixels(f.px, f.w, f.h)) return 0.f;
        // The plate just left of the words, and the words' most distant colour from it.
        const engine::Color plate = f.At(static_cast<int>(words.x) - 6, static_cast<int>(words.center().y));
        float best = 1;
        for (int y = static_cast<int>(words.y); y < static_cast<int>(words.yMax()); ++y)
            for (int x = static_cast<int>(words.x); x < static_cast<int>(words.xMax()); ++x)
                best = std::max(best, game::testing::Contrast(plate, f.At(x, y)));
        h.Seconds(3);
        return best;
    };
    auto open = [&](const std::string& button, double wait = 0.8) {
        EXPECT_TRUE(h.Click(button)) << button;
        h.Seconds(wait);
    };
    EXPECT_GE(toastContrast("home"), 4.5f);
    open("ButtonSettings", 0.5);
    EXPECT_GE(toastContrast("settings"), 4.5f);
    open("ButtonCloseSettings", 0.5);
    for (const char* panel : {"ButtonBall", "ButtonRanking"}) {
        open(std::string("Home/HubButtons/") + panel);
        EXPECT_GE(toastContrast(panel), 4.5f);
        h.Back();
        h.Seconds(0.8);
    }
    open("Home/HubButtons/ButtonMyPage");
    EXPECT_GE(toastContrast("profile"), 4.5f);
    open("ButtonName");
    EXPECT_GE(toastContrast("nickname"), 4.5f);
    h.Back();
    h.Seconds(0.5);
    h.Back();
    h.Seconds(0.8);
    open("Home/HubButtons/ButtonShop");
    EXPECT_GE(toastContrast("shop"), 4.5f);
    open("ButtonBuyCoin1", 0.5);
    EXPECT_GE(toastContrast("popup"), 4.5f);

    ASSERT_TRUE(h.LoadScene(game::Data::scene_play));
    ASSERT_TRUE(h.RunUntil([] { return game::CtrGame::instance() && !game::CtrGame::instance()->IsLock(); }, 5));
    EXPECT_GE(toastContrast("play"), 4.5f);
    open("ButtonPause", 0.5);
    EXPECT_GE(toastContrast("pause"), 4.5f);
    open("ButtonResume", 0.5);
    game::CtrGame* game = game::CtrGame::instance();
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (!game->isGameOver && !game->IsLock()) game->NextTurn();
            return game->isGameOver;
        },
        60));
    h.Seconds(2.2);
    EXPECT_GE(toastContrast("continue"), 4.5f);

    game::PlayManager* pm = game::PlayManager::Instance();
    pm->score = 12480;
    ASSERT_TRUE(h.LoadScene(game::Data::scene_result));
    h.Seconds(3);
    EXPECT_GE(toastContrast("result"), 4.5f);
}
