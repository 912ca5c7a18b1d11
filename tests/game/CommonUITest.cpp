// The common UI layer and the small UI behaviours: toast timing and replacement, the
// fade, the loading indicator, the panel and popup protocol with the back key, the exit
// popup, the safe area, the press animation, the spinner, the background and the switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/tween/Tween.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/data/GameData.h"
#include "game/data/Wallet.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/BackgroundGradient.h"
#include "game/content/ButtonBase.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PanelBase.h"
#include "game/scenes/PlayManager.h"
#include "game/scenes/PopupExit.h"
#include "game/scenes/RotateObject.h"
#include "game/scenes/SafeArea.h"
#include "game/scenes/Switch.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::CommonUI;
using game::PlayManager;

namespace {

// The static flag makes the scene registration happen on the first call in the process; later
// calls just build options. The default is a 540 by 960 portrait window, and the safe area tests
// pass 1080 by 1920 because their expected anchors are worked out for that size.
engine::testing::HarnessOptions UiOptions(int w = 540, int h = 960) {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/ui/Plain");
        registered = true;
    }
    return game::testing::GameOptions({.scene = "test/ui/Plain", .windowW = w, .windowH = h});
}

// Gives null when there is no PlayManager, so tests check the result before relying on it. Call it
// after the harness is built, since the harness brings up the scene that the layer lives beside.
CommonUI* Layer() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? pm->commonUI.Get() : nullptr;
}

// The toast's position is its whole visible state here: tests compare this y with kToastHiddenY
// and kToastShownY instead of looking at an active flag.
float ToastY(CommonUI* ui) { return ui->toast->anchoredPosition().y; }

}  // namespace

// --- Toast -------------------------------------------------------------------------

TEST(Toast, DropsInStaysOneAndAHalfRealSecondsAndRisesOutEvenWhilePaused) {
    engine::testing::Harness h(UiOptions());
    CommonUI* ui = Layer();
    ASSERT_TRUE(ui && ui->toast && ui->textToast);
    EXPECT_FLOAT_EQ(ToastY(ui), CommonUI::kToastHiddenY);
    // Set before the toast starts, so every wait below proves that the drop, the stay and the rise
    // run on real time. A tween on scaled time would leave the toast at its hidden y.
    engine::Time::SetScale(0);  // the pause popup's time scale
    ui->SetToast("Not enough coin.", 99);  // the time argument is not used
    EXPECT_EQ(ui->textToast->text(), "Not enough coin.");
    // The drop has to be finished within these 0.3 s, because the check below allows half a unit
    // of error and no more.
    h.Seconds(0.3);
    EXPECT_NEAR(ToastY(ui), CommonUI::kToastShownY, 0.5f);
    h.Seconds(1.1);  // 1.4 s in
    EXPECT_NEAR(ToastY(ui), CommonUI::kToastShownY, 0.5f);
    h.Seconds(0.45);  // 1.85 s: the rise (0.25 s from 1.5 s) is over
    EXPECT_NEAR(ToastY(ui), CommonUI::kToastHiddenY, 0.5f);
    EXPECT_EQ(game::testing::CountTrace(h, "toast", ""), 1);
}

TEST(Toast, ASecondToastReplacesTheFirstAndGetsItsOwnFullTime) {
    engine::testing::Harness h(UiOptions());
    CommonUI* ui = Layer();
    ui->SetToast("first", 1.5f);
    h.Seconds(0.5);
    // Replaced 0.5 s in, while the first toast is fully down. The position is checked with no
    // frame in between, so the jump back to the hidden y must happen inside SetToast itself.
    ui->SetToast("second", 1.5f);
    // The old one jumps off at once and the new one drops in from the top.
    EXPECT_NEAR(ToastY(ui), CommonUI::kToastHiddenY, 0.01f);
    EXPECT_EQ(ui->textToast->text(), "second");
    // The first toast's rise would run from 1.5 s to 1.75 s, so at 1.7 s a leftover tween would
    // have moved the label well off its shown place. This catches a replacement that forgets to
    // cancel the old sequence.
    h.Seconds(1.2);  // 1.7 s after the first: the first's rise would be under way
    EXPECT_NEAR(ToastY(ui), CommonUI::kToastShownY, 0.5f);
    // 1.2 + 0.6 = 1.8 s, just past the second toast's own 1.5 s stay and 0.25 s rise.
    h.Seconds(0.6);  // 1.8 s after the second
    EXPECT_NEAR(ToastY(ui), CommonUI::kToastHiddenY, 0.5f);
}

// --- Fade and loading ----------------------------------------------------------------

TEST(CommonLayer, FadeCoversAtOnceAndUncoversThenSwitchesItselfOff) {
    engine::testing::Harness h(UiOptions());
    CommonUI* ui = Layer();
    ASSERT_TRUE(ui->fade);
    // Created outside the splash, the layer does not cover the scene.
    EXPECT_FALSE(ui->fade->gameObject()->activeSelf());
    // A duration of 0 must take effect inside the call. The two checks below run without a frame,
    // and a scene change relies on the cover being complete at that moment.
    ui->FadeOut(0);
    EXPECT_TRUE(ui->fade->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->fade->alpha(), 1.f);
    ui->FadeIn(0.25f);
    // 0.1 s into a 0.25 s fade the cover is partly transparent, and its object has to stay active
    // or the rest of the fade would not be seen.
    h.Seconds(0.1);
    EXPECT_GT(ui->fade->alpha(), 0.f);
    EXPECT_TRUE(ui->fade->gameObject()->activeSelf());
    // 0.35 s in total, past the 0.25 s fade. The object must also be inactive by now, not merely
    // at alpha 0.
    h.Seconds(0.25);
    EXPECT_FLOAT_EQ(ui->fade->alpha(), 0.f);
    EXPECT_FALSE(ui->fade->gameObject()->activeSelf());
}

TEST(CommonLayer, LoadingIndicatorSpinsWhilePausedAndHidesAfterItsFade) {
    engine::testing::Harness h(UiOptions());
    CommonUI* ui = Layer();
    ASSERT_TRUE(ui->canvasGroupLoading && ui->loading);
    EXPECT_FALSE(ui->canvasGroupLoading->gameObject()->activeSelf()) << "hidden by the layer's reset";
    // Game time stands still from here on, so both the fade of the group and the turning of the
    // icon must be driven by real time.
    engine::Time::SetScale(0);
    ui->Loading(true);
    h.Seconds(0.3);
    EXPECT_TRUE(ui->canvasGroupLoading->gameObject()->activeSelf());
    EXPECT_NEAR(ui->canvasGroupLoading->alpha, 1.f, 1e-4f);
    // The two angles are subtracted as they are, so the check depends on localRotation not
    // wrapping round between the samples.
    const float r1 = ui->loading->localRotation();
    h.Seconds(0.25);
    const float r2 = ui->loading->localRotation();
    EXPECT_LT(r2, r1) << "turning clockwise on real time";
    // 90 degrees in 0.25 s is 360 degrees a second, so the 3 degree tolerance stands for about 8
    // ms of timing error.
    EXPECT_NEAR(r1 - r2, 90.f, 3.f);  // a quarter turn per 0.25 s

    ui->Loading(false);
    // Hiding is a fade too: at 0.1 s the group is still active, and at 0.2 s it must be off.
    h.Seconds(0.1);
    EXPECT_TRUE(ui->canvasGroupLoading->gameObject()->activeSelf());
    h.Seconds(0.1);
    EXPECT_FALSE(ui->canvasGroupLoading->gameObject()->activeSelf());
    // Tweens are counted by their target, so this finds a spin that would go on running on an icon
    // nobody sees.
    EXPECT_EQ(engine::TweenManager::Instance().CountFor(ui->loading.Get()), 0) << "the spin stops with it";
}

TEST(CommonLayer, ShowingTheIndicatorTwiceDoesNotSpinItFaster) {
    engine::testing::Harness h(UiOptions());
    CommonUI* ui = Layer();
    ui->Loading(true);
    // The second call must not add another spin tween. Two running together would turn the icon
    // about 180 degrees in the 0.25 s measured below instead of 90.
    ui->Loading(true);
    h.Seconds(0.1);
    const float r1 = ui->loading->localRotation();
    h.Seconds(0.25);
    EXPECT_NEAR(r1 - ui->loading->localRotation(), 90.f, 3.f);
}

// --- Coin and gem bar ------------------------------------------------------------------

// A price shows at once; a reward whose icons fly keeps the old figure until they land,
// then counts up once to the stored total; overlapping rewards count on from where the
// counter is, never back.
TEST(CoinGem, HearsTheWalletAndMovesOnceFromTheOldFigureToTheNew) {
    engine::testing::Harness h(UiOptions());
    CommonUI* ui = Layer();
    ASSERT_TRUE(ui->_CoinGem);
    game::CoinGem* bar = ui->_CoinGem.Get();
    // The stored total is written first and SetCoin() without an amount then shows it at once,
    // which gives the bar a known start of 1,000.
    game::GameData::SetCoin(1000);
    bar->SetCoin();
    EXPECT_EQ(bar->textCoin->text(), "1,000");

    using game::Currency;
    using game::Reveal;
    // Both grants reach the stored total straight away, 1000 + 250 + 50 = 1300, while the bar
    // keeps showing 1,000 until SetCoin is called with a burst's amount.
    game::Wallet::Grant(Currency::Coin, 250, Reveal::ByBurst);
    game::Wallet::Grant(Currency::Coin, 50, Reveal::ByBurst);
    h.Frames(3);
    EXPECT_EQ(bar->textCoin->text(), "1,000") << "the icons have not landed";
    bar->SetCoin(250);  // the first burst lands
    // Sampled in the middle of the count, so the figure must lie strictly between 1,000 and 1,250.
    // The later check at 0.6 s finds it finished.
    h.Seconds(0.25);
    const int mid = bar->Shown(Currency::Coin);
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 1250);
    h.Seconds(0.35);
    EXPECT_EQ(bar->textCoin->text(), "1,250") << "the first burst's share";
    // Counts on from 1,250 by the second burst's 50, and 1,300 equals the stored total, so nothing
    // is lost or added twice.
    bar->SetCoin(50);  // the last one lands: it ends on the stored total
    h.Seconds(0.6);
    EXPECT_EQ(bar->textCoin->text(), "1,300");

    // 1300 - 300 = 1000. No frame runs between the purchase and the check, so the bar must react
    // to the wallet's change directly and without a count.
    EXPECT_EQ(game::Wallet::Buy({game::Goods::Kind::Skin, 2}, {Currency::Coin, 300}), game::Wallet::BuyResult::Bought);
    EXPECT_EQ(bar->textCoin->text(), "1,000") << "a price shows at once";

    game::GameData::SetGem(40);
    bar->SetGem();
    // With Reveal::Now the bar follows within the call: 40 + 15 = 55, with no burst to wait for.
    game::Wallet::Grant(Currency::Gem, 15, Reveal::Now);
    EXPECT_EQ(bar->textGem->text(), "55");
}

TEST(CoinGem, ShrinksAndDimsThenRestoresAndHidesAndShows) {
    engine::testing::Harness h(UiOptions());
    game::CoinGem* bar = Layer()->_CoinGem.Get();
    auto* group = bar->gameObject()->Get<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The small size changes two things together, the group's alpha to 0.5 and the scale to 0.9.
    // SetLargeSize must bring both back, or the bar would stay dim or small.
    bar->SetSmallSize();
    h.Seconds(0.3);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(bar->transform()->localScale().x, 0.9f, 1e-4f);
    bar->SetLargeSize();
    h.Seconds(0.3);
    EXPECT_NEAR(group->alpha, 1.f, 1e-4f);
    EXPECT_NEAR(bar->transform()->localScale().x, 1.f, 1e-4f);
    bar->Hide();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    game::GameData::SetCoin(5);  // a hidden bar still takes the new total
    // The text is read after Show, so the test accepts both a bar that updates while hidden and
    // one that refreshes when it is shown.
    bar->Show();
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->textCoin->text(), "5");
}

// --- Panels and the back key -------------------------------------------------------------

namespace {

// A panel that counts calls to Close. The base class ignores a repeated Close, so its state alone
// could not tell whether a back press had reached the panel a second time.
class TestPanel : public game::PanelBase {
public:
    int closes = 0;
    void Close() override {
        // Counted before the base class runs, so calls that the base then ignores are included.
        ++closes;
        game::PanelBase::Close();
    }
};

// The home screen's back-key rule: the exit popup only when nothing else is open.
class TestHome : public engine::Component {
public:
    int exitPopups = 0;

protected:
    void OnUpdate() override {
        // BackForScene answers for the whole stack of open layers. Asking it, rather than reading
        // the key directly, keeps a press that closes a panel or popup from also opening the exit
        // popup in the same frame.
        if (!engine::LayerStack::Instance().BackForScene()) return;
        ++exitPopups;
        engine::CreateFromTemplate(*engine::Assets::Template("Popup/Popup_Exit"));
    }
};

// Counts the traced "sound" events with this name since they are the test's evidence that a
// guarded call did nothing: a repeated call must not add another one.
int Sounds(engine::testing::Harness& h, const std::string& name) { return game::testing::CountTrace(h, "sound", name); }

}  // namespace

TEST(PanelBase, OpenAndCloseAreGuardedAndKeepThePlayManagerInStep) {
    engine::testing::Harness h(UiOptions());
    auto* go = engine::GameObject::Create("Panel");
    auto* panel = go->Add<TestPanel>();
    // The panel is built in code, not from a template, so its canvas group has to be wired by hand
    // before UIReset writes to it.
    panel->canvasGroup = go->Add<engine::CanvasGroup>();
    PlayManager* pm = PlayManager::Instance();

    // Puts the panel into its closed look, alpha 0 and scale 0.95, which is where the opening
    // starts from.
    panel->UIReset();
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0.f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.95f);

    panel->Open();
    panel->Open();
    EXPECT_TRUE(panel->isOpen);
    // While open, the panel is registered in PlayManager, and closing must clear that entry again.
    // A stale one would make the game believe a panel is still up.
    EXPECT_EQ(pm->panelBase.Get(), panel);
    EXPECT_EQ(Sounds(h, "sound_common_btn_in"), 1) << "a second Open plays nothing";

    panel->Close();
    // The second Close passes through TestPanel but must stop at the base class guard, so there is
    // still one closing sound.
    panel->Close();
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(pm->panelBase);
    EXPECT_EQ(Sounds(h, "sound_common_btn_close"), 1);
}

// One order of creation for the back key test; the name becomes the last part of the test's name.
struct BackOrderCase {
    const char* name;
    bool homeFirst;  // whose update runs first in the frame
};

class BackKeyOrder : public ::testing::TestWithParam<BackOrderCase> {};

TEST_P(BackKeyOrder, ClosesTheOpenPanelFirstAndOnlyThenAsksToQuit) {
    engine::testing::Harness h(UiOptions());
    TestHome* home = nullptr;
    // The case depends on objects updating in the order they were created, so Home is made either
    // before or after the panel. Both orders must give the same result, since a key handled twice
    // would show up in just one of them.
    if (GetParam().homeFirst) home = engine::GameObject::Create("Home")->Add<TestHome>();
    auto* go = engine::GameObject::Create("Panel");
    auto* panel = go->Add<TestPanel>();
    panel->canvasGroup = go->Add<engine::CanvasGroup>();
    if (!GetParam().homeFirst) home = engine::GameObject::Create("Home")->Add<TestHome>();
    // Lets both objects go through a frame before the panel opens, so that the press meets two
    // running components.
    h.Frames(1);
    panel->Open();

    game::testing::PressBack(h);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_TRUE(h.Logged("CloseBackey"));
    EXPECT_EQ(home->exitPopups, 0) << "the press that closed the panel does not also open the exit popup";
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_Exit"), nullptr);

    // The panel is closed now, so this second press falls through to the home, which creates the
    // exit popup.
    game::testing::PressBack(h);
    EXPECT_EQ(home->exitPopups, 1);
    h.Frames(1);
    EXPECT_NE(engine::World::Instance().FindObject("Popup_Exit"), nullptr);
    EXPECT_TRUE(PlayManager::Instance()->isPopupOn);
    // Only the press that found the panel on top reached it; the next one went to the home.
    EXPECT_EQ(panel->closes, 1);
    EXPECT_EQ(Sounds(h, "sound_common_btn_close"), 1);

    // With the popup up, back closes it, and the same press does not bring it back.
    game::testing::PressBack(h);
    // A frame is given for the popup's removal to take effect before it is looked up by name.
    h.Frames(1);
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_Exit"), nullptr);
    EXPECT_FALSE(PlayManager::Instance()->isPopupOn);
    EXPECT_EQ(home->exitPopups, 1);
}

// Each case runs as its own test, for example
// BothOrders/BackKeyOrder.ClosesTheOpenPanelFirstAndOnlyThenAsksToQuit/HomeUpdatesFirst.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothOrders, BackKeyOrder,
                         ::testing::Values(BackOrderCase{"HomeUpdatesFirst", true},
                                           BackOrderCase{"PanelUpdatesFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Exit popup ------------------------------------------------------------------------------

TEST(PopupExit, OkTappedTwiceQuitsOnce) {
    engine::testing::Harness h(UiOptions());
    engine::GameObject* root = engine::CreateFromTemplate(*engine::Assets::Template("Popup/Popup_Exit"));
    ASSERT_NE(root, nullptr);
    h.Seconds(0.3);  // grown in
    ASSERT_TRUE(game::testing::Tap(h, "Popup_Exit/Panel/ButtonOk"));
    // The second tap must still find the button, so the popup has to stay up after the first OK;
    // the double quit is prevented by a guard, not by the button vanishing.
    ASSERT_TRUE(game::testing::Tap(h, "Popup_Exit/Panel/ButtonOk"));
    EXPECT_TRUE(h.app().QuitRequested());
    int quits = 0;
    // QuitRequested is a yes or no answer and cannot show a repeat, so the "Quit" log entries are
    // counted instead.
    for (const auto& l : h.Log()) quits += l.text == "Quit" ? 1 : 0;
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(root->Get<game::PopupExit>()->isQuit);
}

TEST(PopupExit, OpensItselfAndCancelClosesWithoutQuitting) {
    engine::testing::Harness h(UiOptions());
    engine::GameObject* root = engine::CreateFromTemplate(*engine::Assets::Template("Popup/Popup_Exit"));
    auto* popup = root->Get<game::PopupExit>();
    // Nothing here calls Open and no frame has run, so the flag must be set while the template is
    // being created.
    EXPECT_TRUE(PlayManager::Instance()->isPopupOn);
    h.Seconds(0.2);
    EXPECT_NEAR(popup->canvasGroup->alpha, 1.f, 1e-4f);
    EXPECT_NEAR(popup->popup->localScale().x, 1.f, 1e-4f);
    ASSERT_TRUE(game::testing::Tap(h, "Popup_Exit/Panel/ButtonClose"));
    h.Frames(1);
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_Exit"), nullptr);
    EXPECT_FALSE(PlayManager::Instance()->isPopupOn);
    EXPECT_FALSE(h.app().QuitRequested());
}

TEST(PopupBase, ClosingAPopupThatNeverOpenedStillClearsTheFlag) {
    engine::testing::Harness h(UiOptions());
    PlayManager::Instance()->isPopupOn = true;
    auto* go = engine::GameObject::Create("Popup");
    // Close comes right after the component is added, with no frame run and neither the canvas
    // group nor the popup transform assigned. It still has to clear the flag and remove the
    // object, or the game would stay stuck behind a popup that is gone.
    go->Add<game::PopupBase>()->Close();
    h.Frames(1);
    EXPECT_FALSE(PlayManager::Instance()->isPopupOn);
    EXPECT_EQ(engine::World::Instance().FindObject("Popup"), nullptr);
}

// --- Safe area ------------------------------------------------------------------------------

TEST(SafeArea, FullScreenSafeAreaOnAPortraitPhoneReachesAboveTheTop) {
    engine::testing::Harness h(UiOptions(1080, 1920));
    auto* canvas = engine::Canvas::Create("Canvas");
    auto* panel = engine::UiRect::Create("Panel", canvas->rootRect());
    auto* sa = panel->gameObject()->Add<game::SafeArea>();
    sa->safeArea = panel;
    // Called directly so the result can be read without a frame. The lower anchor is 66 / 1920 =
    // 0.034375 and the upper one (66 + 1920 + 88) / 1920 = 1.0802083, which is above 1 and so
    // beyond the top edge.
    sa->UpdateSafeArea();
    EXPECT_NEAR(sa->saAnchorMin.x, 0.f, 1e-6f);
    EXPECT_NEAR(sa->saAnchorMin.y, 0.034375f, 1e-6f);
    EXPECT_NEAR(sa->saAnchorMax.x, 1.f, 1e-6f);
    EXPECT_NEAR(sa->saAnchorMax.y, 1.0802083f, 1e-6f);
    EXPECT_NEAR(panel->anchorMin.y, 0.034375f, 1e-6f);
    EXPECT_NEAR(panel->anchorMax.y, 1.0802083f, 1e-6f);
}

TEST(SafeArea, UsesOnlyTheSafeAreasSizeNotItsPlace) {
    engine::testing::Harness h(UiOptions(1080, 1920));
    // The offsets 40 and 100 are there to be ignored. If the x offset counted, the left anchor
    // would be 40 / 1080, about 0.037, instead of 0.
    engine::Device::SetSafeAreaOverride(engine::Device::Rect{40, 100, 1000, 1700});
    auto* panel = engine::UiRect::Create("Panel", engine::Canvas::Create("Canvas")->rootRect());
    auto* sa = panel->gameObject()->Add<game::SafeArea>();
    sa->safeArea = panel;
    sa->UpdateSafeArea();
    // The override is static state shared by the whole process, so it is removed before the
    // checks. The anchors are already stored in the component and do not change with it.
    engine::Device::SetSafeAreaOverride(std::nullopt);
    EXPECT_NEAR(sa->saAnchorMin.x, 0.f, 1e-6f);
    EXPECT_NEAR(sa->saAnchorMin.y, 66.f / 1920.f, 1e-6f);
    EXPECT_NEAR(sa->saAnchorMax.x, 1000.f / 1080.f, 1e-6f);
    // The upper anchor adds the safe height to the same offsets as in the full screen case: 1700 +
    // 88 = 1788, then 66 on top.
    EXPECT_NEAR(sa->saAnchorMax.y, (66.f + 1788.f) / 1920.f, 1e-6f);
}

// --- Small behaviours -------------------------------------------------------------------------

TEST(ButtonBase, ShrinksWhilePressedAndSpringsBackWhilePausedAndStillClicks) {
    engine::testing::Harness h(UiOptions());
    ASSERT_NE(Layer(), nullptr);  // the layer carries the input dispatcher
    auto* canvas = engine::Canvas::Create("Canvas");
    game::ButtonBase* b = game::UiKit::Button(canvas->rootRect(), "Go", game::ButtonStyle::Primary, {240, 96}, "Go");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    h.Frames(1);
    engine::Time::SetScale(0);
    engine::Vec2 c = b->rect()->ScreenCenter();
    engine::Input::InjectPress(c.x, c.y);
    // Held for 0.15 s at time scale 0, so the shrink to 0.95 must run on real time, as must the
    // spring back after the release.
    h.Seconds(0.15);
    EXPECT_NEAR(b->transform()->localScale().x, 0.95f, 1e-3f);
    // Released at the point of the press, which makes it a click. The handler has to run once even
    // though game time is stopped.
    engine::Input::InjectRelease(c.x, c.y);
    h.Seconds(0.6);
    EXPECT_NEAR(b->transform()->localScale().x, 1.f, 1e-3f);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonBase, ScalesTheFirstChildWhenAskedTo) {
    engine::testing::Harness h(UiOptions());
    auto* canvas = engine::Canvas::Create("Canvas");
    auto* r = engine::UiRect::Create("Wide", canvas->rootRect());
    // The object is inactive while the component is added, so isOtherTarget can be set before
    // activation, when the target is picked. Set later, the flag would miss that choice.
    r->gameObject()->SetActive(false);
    auto* picture = engine::UiRect::Create("Picture", r);
    auto* b = r->gameObject()->Add<game::ButtonBase>();
    b->isOtherTarget = true;
    r->gameObject()->SetActive(true);
    EXPECT_EQ(b->target.Get(), picture->transform());
}

// sign is the direction expected in localRotation: clockwise turning lowers the angle, so isRight
// goes with -1.
struct SpinCase {
    const char* name;
    bool isRight;
    float sign;
};

class RotateObjectSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(RotateObjectSpin, TurnsOnceEveryTimeSecondsFromZeroEachTimeItIsEnabled) {
    engine::testing::Harness h(UiOptions());
    auto* go = engine::GameObject::Create("Spinner");
    go->SetActive(false);
    auto* rot = go->Add<game::RotateObject>();
    // One turn in 2 s is 180 degrees a second, so 0.5 s gives 90 degrees and 1 s gives 180.
    rot->time = 2;
    rot->isRight = GetParam().isRight;
    // A start angle that enabling must throw away. If it were kept, the clockwise case would read
    // 45 - 90 = -45 after half a second instead of -90.
    go->transform()->SetLocalRotation(45);
    go->SetActive(true);
    h.Seconds(0.5);
    EXPECT_NEAR(go->transform()->localRotation(), GetParam().sign * 90.f, 2.f);
    // Switching off and on starts again from 0 at once, before a frame has run, instead of going
    // on from the 90 degrees reached.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_NEAR(go->transform()->localRotation(), 0.f, 1e-4f);
    h.Seconds(1.0);
    // The check tells -180 from 180, so it relies on the angle keeping its sign and not being
    // folded into one range.
    EXPECT_NEAR(go->transform()->localRotation(), GetParam().sign * 180.f, 2.f);
}

INSTANTIATE_TEST_SUITE_P(Directions, RotateObjectSpin,
                         ::testing::Values(SpinCase{"Clockwise", true, -1.f}, SpinCase{"Anticlockwise", false, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundGradient, StepsAlongTheGradientAndStartsOverAtTheEnd) {
    engine::testing::Harness h(UiOptions());
    auto* canvas = engine::Canvas::Create("Canvas");
    auto* img = engine::UiRect::Create("Bg", canvas->rootRect())->gameObject()->Add<engine::Image>();
    auto* go = engine::GameObject::Create("Gradient");
    auto* bg = go->Add<game::BackgroundGradient>();
    bg->backgroundImage = img;
    bg->backgroundGradient = engine::Gradient::Between(game::Palette::BackgroundTop, game::Palette::BackgroundBottom);
    // The extra 0.02 s keeps the end of the wait away from a step boundary, so frame rounding does
    // not decide the count. The tolerance below is slightly more than one step of 0.0003.
    h.Seconds(1.02);  // twenty 0.05 s steps
    EXPECT_NEAR(bg->value, 20 * 0.0003f, 0.0004f);
    // One more step gives 0.99985 + 0.0003 = 1.00015, which passes 1 and returns the value to 0.
    // The next step is due at 1.05 s and the one after at 1.10 s, so the 0.05 s wait holds exactly
    // one.
    bg->value = 0.99985f;
    h.Seconds(0.05);
    // The image shows the colour for the value before the step: the colour is set first and the
    // value moves afterwards.
    EXPECT_NEAR(img->color.r, bg->backgroundGradient.Evaluate(0.99985f).r, 1e-4f);
    EXPECT_FLOAT_EQ(bg->value, 0.f) << "reaching 1 starts over";
}

TEST(Switch, AClickFlipsTheStoredHapticFlagAndNothingElse) {
    engine::testing::Harness h(UiOptions());
    ASSERT_NE(Layer(), nullptr);  // the layer carries the input dispatcher
    auto* canvas = engine::Canvas::Create("Canvas");
    auto* r = engine::UiRect::Create("Switch", canvas->rootRect());
    // The switch needs a real area on screen, because Tap sends its press to where the object is.
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 88});
    auto* bgImage = r->gameObject()->Add<engine::Image>();
    auto* sw = r->gameObject()->Add<game::Switch>();
    sw->imageBg = bgImage;
    // Kept to show that a flip leaves the background's colour alone; the stored flag is the one
    // effect checked for.
    const engine::Color before = bgImage->color;
    ASSERT_FALSE(game::GameData::HapticOff());
    ASSERT_TRUE(game::testing::Tap(h, "Switch"));
    EXPECT_TRUE(game::GameData::HapticOff());
    // A second tap brings the flag back, which proves a toggle; a click that merely set the flag
    // would pass the first check and fail here.
    ASSERT_TRUE(game::testing::Tap(h, "Switch"));
    EXPECT_FALSE(game::GameData::HapticOff());
    EXPECT_EQ(bgImage->color, before);
}
