// The buy confirmation popup: its three modes and the confirm protocol that the shop, the
// ball skins and the profile icons share (confirm resets and then runs the caller's
// handler; cancel drops it).
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/BallSkins.h"
#include "game/content/UiKit.h"
#include "game/home/shop/PopupBuy.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::PopupBuy;

namespace {

// The harness is declared before the popup pointer, so the engine is running when the constructor
// body builds the canvas. The pointer doesn't own the popup and must not be used after `h` is
// gone.
struct Fixture {
    engine::testing::Harness h;
    PopupBuy* popup = nullptr;

    Fixture() : h(Options()) {
        game::PlayManager::Instance();  // the common layer carries the UI input switch
        engine::Canvas* c = game::UiKit::Canvas("CanvasPopup", game::UiKit::kOrderPopup);
        popup = game::BuildPopupBuy(c->rootRect());
    }
    static engine::testing::HarnessOptions Options() {
        static bool registered = false;
        // Each test makes its own Fixture within one process, so the flag keeps the scene from
        // being registered twice.
        if (!registered) {
            game::testing::RegisterPlainScene("test/popupbuy/Plain");
            registered = true;
        }
        return game::testing::GameOptions({.scene = "test/popupbuy/Plain"});
    }
    // Looks at the whole parent chain, so a group under a switched-off parent counts as hidden,
    // and so does a null reference.
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
    bool IconShown() const { return popup->imageIcon->gameObject()->activeInHierarchy(); }
    // Waits for the opening and taps a button of the card.
    bool TapAfterOpening(const std::string& button) {
        // The card grows from scale 0 and has reached full size after 0.25 s in the mode test, so
        // by 0.3 s the button is where the tap will land.
        h.Seconds(0.3);
        return game::testing::Tap(h, button);
    }
};

}  // namespace

TEST(PopupBuy, StartsHiddenWithOnlyTheResetOnConfirm) {
    Fixture f;
    EXPECT_FALSE(f.popup->IsShown());
    EXPECT_FLOAT_EQ(f.popup->canvasGroup->alpha, 0.f);
    EXPECT_FLOAT_EQ(f.popup->popup->transform()->localScale().x, 0.f);
    // This count of one is the baseline for the confirm test: a caller's handler raises it, and
    // the reset must bring it back.
    EXPECT_EQ(f.popup->buttonOK->onClick.Count(), 1);
}

TEST(PopupBuy, EachModeShowsOnlyItsOwnContentAndItsQuestion) {
    Fixture f;
    auto ball = engine::Assets::Sprite(game::BallSkins::SpriteName(3));

    // Despite the method's name, this mode asks about coins. The amount is grouped in thousands,
    // so 1500 reads "1,500".
    f.popup->SetGem(1, 1500);
    f.h.Seconds(0.25);
    EXPECT_TRUE(f.popup->IsShown());
    EXPECT_NEAR(f.popup->canvasGroup->alpha, 1.f, 1e-4f);
    EXPECT_NEAR(f.popup->popup->transform()->localScale().x, 1.f, 1e-3f);
    EXPECT_TRUE(f.Shown(f.popup->coinGroup));
    EXPECT_FALSE(f.Shown(f.popup->ballSkinGroup));
    EXPECT_FALSE(f.IconShown());
    EXPECT_EQ(f.popup->textTitle->text(), "Get Coins?");
    EXPECT_EQ(f.popup->textValue->text(), "1,500");
    EXPECT_EQ(f.popup->imageCoin->sprite, f.popup->spriteCoin.front());

    f.popup->UIReset();
    f.popup->SetBallIcon(ball);
    EXPECT_TRUE(f.Shown(f.popup->ballSkinGroup));
    EXPECT_FALSE(f.Shown(f.popup->coinGroup));
    EXPECT_FALSE(f.IconShown());
    EXPECT_EQ(f.popup->textTitle->text(), "Get?");
    EXPECT_EQ(f.popup->imageBall->sprite, ball);
    EXPECT_EQ(f.popup->imageBall->rect()->size().x, f.popup->imageBall->NativeSize().x);

    f.popup->UIReset();
    // Two pictures make 0 and 1 the valid icon numbers, so 1 is the last that has a picture and
    // the 7 below is past the end.
    f.popup->spriteIcon = {ball, ball};
    f.popup->SetIcon(1);
    EXPECT_TRUE(f.IconShown());
    EXPECT_FALSE(f.Shown(f.popup->coinGroup));
    EXPECT_FALSE(f.Shown(f.popup->ballSkinGroup));
    EXPECT_EQ(f.popup->textTitle->text(), "Get?");

    // An icon number with no picture opens with none rather than failing.
    f.popup->UIReset();
    f.popup->SetIcon(7);
    EXPECT_TRUE(f.IconShown());
    EXPECT_EQ(f.popup->imageIcon->sprite, nullptr);
    EXPECT_TRUE(f.h.Logged("no picture for icon 7"));
}

TEST(PopupBuy, ConfirmResetsFirstThenRunsTheCallersHandlerOnce) {
    Fixture f;
    int granted = 0;
    bool hiddenWhenRun = false;
    // Added after the popup's own reset, so it runs second. That reset drops this handler while
    // the click is still being delivered, and the handler must run all the same.
    f.popup->buttonOK->onClick.AddListener([&] {
        ++granted;
        hiddenWhenRun = !f.popup->IsShown();
    });
    f.popup->SetGem(0, 25);
    ASSERT_TRUE(f.TapAfterOpening("ButtonOK"));
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(hiddenWhenRun) << "the reset runs before the handler";
    EXPECT_FALSE(f.popup->IsShown());
    EXPECT_EQ(f.popup->buttonOK->onClick.Count(), 1) << "the handler went with the reset";
}

TEST(PopupBuy, CancelDropsTheFirstOfferSoOnlyTheSecondIsGranted) {
    Fixture f;
    std::vector<int> granted;
    // If cancelling left this handler in place, the later OK would run both and `granted` would be
    // {0, 2} instead of {2}.
    f.popup->buttonOK->onClick.AddListener([&] { granted.push_back(0); });
    f.popup->SetGem(0, 25);
    ASSERT_TRUE(f.TapAfterOpening("ButtonCancel"));
    EXPECT_FALSE(f.popup->IsShown());
    EXPECT_TRUE(granted.empty());

    f.popup->buttonOK->onClick.AddListener([&] { granted.push_back(2); });
    f.popup->SetGem(2, 100);
    ASSERT_TRUE(f.TapAfterOpening("ButtonOK"));
    EXPECT_EQ(granted, std::vector<int>{2});
}
