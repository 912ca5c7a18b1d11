// What is on top, in the real home and play scenes driven by real SDL events: each way
// the panels, popups, sheets and adverts used to leak input or state into one another,
// played by its steps, now leaves the right layer on top with nothing beneath live.
#include <gtest/gtest.h>

#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/UiRect.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CoinGem.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/MyInfo.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/shop/PanelShop.h"
#include "game/home/shop/PopupBuy.h"
#include "game/play/CtrGame.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/PopupContinue.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/KeyedSessionKit.h"
#include "tests/game/SceneFlowTestKit.h"
#include "tests/game/SdlEventsKit.h"

using game::CtrHome;
using game::GameData;
using game::PlayManager;
using game::testing::GoHome;
using game::testing::KeyTap;
using game::testing::MouseTap;

namespace {

engine::testing::HarnessOptions Options(const std::string& ads, const std::string& scene = "") {
    return game::testing::KeyedSessionOptions(ads, scene);
}

const std::string& Top() { return engine::LayerStack::Instance().TopName(); }

engine::Vec2 CentreOf(engine::Component* c) { return c->gameObject()->Get<engine::UiRect>()->ScreenCenter(); }

bool AdvertReady() {
    game::ADManager* ads = game::ADManager::Instance();
    return ads && ads->IsReady();
}

game::CoinGem* Bar() { return PlayManager::Instance()->commonUI->_CoinGem.Get(); }

}  // namespace

// Profile, pencil, a first name, pencil again, OK: the home screen stayed hidden under the
// page then; before, its gear, avatar and Play showed between the cards and took taps.
TEST(LayerLeaks, ANameChangedOnTheProfileLeavesTheHomeHiddenAndDeadBeneath) {
    engine::testing::Harness h(Options("finish"));
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    engine::Vec2 gear, play;
    ASSERT_TRUE(h.ScreenCenterOf("ButtonSettings", gear));
    ASSERT_TRUE(h.ScreenCenterOf("ButtonPlay", play));
    const engine::Vec2 avatar = CentreOf(home->_MyInfo->imageAvatar.Get());

    ASSERT_TRUE(MouseTap(h, "ButtonMyPage"));
    h.Seconds(0.6);
    ASSERT_TRUE(MouseTap(h, "ButtonName"));
    h.Seconds(0.3);
    ASSERT_TRUE(MouseTap(h, "Panel_NickName/Panel/InputNickName"));
    game::testing::TypeText(h, "Mina7");
    ASSERT_TRUE(MouseTap(h, "Panel_NickName/Panel/ButtonOk"));
    h.Seconds(0.5);
    ASSERT_TRUE(MouseTap(h, "ButtonName"));
    h.Seconds(0.3);
    EXPECT_EQ(Top(), "Popup_InputName");
    ASSERT_TRUE(MouseTap(h, "Popup_InputName/Panel/InputNickName"));
    game::testing::TypeText(h, "Rafa9");
    ASSERT_TRUE(MouseTap(h, "Popup_InputName/Panel/ButtonOk"));
    h.Seconds(1.0);
    EXPECT_EQ(GameData::NickName(), "Mina7Rafa9");

    game::PanelMyPage* page = home->panelMyPage.Get();
    EXPECT_TRUE(page->isOpen);
    EXPECT_EQ(Top(), "PanelMyPage");
    EXPECT_FALSE(home->canvasGroupHome->gameObject()->activeInHierarchy()) << "the home shows through the page";
    for (engine::Vec2 p : {gear, avatar, play}) {
        MouseTap(h, p);
        h.Seconds(0.3);
    }
    EXPECT_FALSE(home->isOpenSetting);
    EXPECT_TRUE(page->isOpen);
    EXPECT_EQ(Top(), "PanelMyPage");
    EXPECT_EQ(engine::Scenes::Active().name, game::Data::scene_home);
}

// Shop, FREE, Escape twice while the advert runs: the advert owns the key; the shop is as
// it was when the advert ends, and nobody is asked to quit.
TEST(LayerLeaks, TheBackKeyDuringAShopAdvertChangesNothingBeneath) {
    engine::testing::Harness h(Options("interactive"));
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(h.RunUntil(AdvertReady, 5));
    ASSERT_TRUE(MouseTap(h, "ButtonShop"));
    h.Seconds(0.6);
    engine::Vec2 shopClose;
    ASSERT_TRUE(h.ScreenCenterOf("PanelShop/ButtonClose", shopClose));
    const int coins = GameData::Coin();

    ASSERT_TRUE(MouseTap(h, "ButtonFreeCoin"));
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("AdvertOverlay") != nullptr; }, 2));
    EXPECT_EQ(Top(), "Advert");
    KeyTap(h, SDL_SCANCODE_ESCAPE);
    KeyTap(h, SDL_SCANCODE_ESCAPE);
    MouseTap(h, shopClose);  // the shop's close button lies under the advert's dimmer
    EXPECT_TRUE(home->panelShop->isOpen);
    EXPECT_EQ(h.Find("Popup_Exit"), nullptr);

    h.Seconds(5.5);
    ASSERT_TRUE(MouseTap(h, "AdvertOverlay/Panel/Button_Close"));
    h.Seconds(1.5);
    EXPECT_EQ(h.Find("AdvertOverlay"), nullptr);
    EXPECT_EQ(h.Find("Popup_Exit"), nullptr);
    EXPECT_TRUE(home->panelShop->isOpen);
    EXPECT_EQ(Top(), "PanelShop");
    EXPECT_EQ(GameData::Coin(), coins + 3);
}

// The interstitial on the result screen: Escape during it stays on the result screen;
// home afterwards, the coin and gem bar is whole (full alpha, full size), in the shop too.
TEST(LayerLeaks, TheBackKeyDuringTheInterstitialWaitsAndTheBarComesHomeWhole) {
    engine::testing::Harness h(Options("interactive"));
    PlayManager* pm = PlayManager::Instance();
    ASSERT_TRUE(h.RunUntil(AdvertReady, 5));
    pm->score = 120;
    pm->turn = 12;
    pm->countBreakeBrick = 10;
    ASSERT_TRUE(game::testing::GoTo(h, game::Data::scene_result));
    h.Seconds(4);
    if (!h.Find("AdvertOverlay")) game::ADManager::Instance()->ShowInterstitialAd();
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("AdvertOverlay") != nullptr; }, 2));
    KeyTap(h, SDL_SCANCODE_ESCAPE);
    h.Seconds(1);
    EXPECT_EQ(engine::Scenes::Active().name, game::Data::scene_result) << "went home behind the advert";

    h.Seconds(5);
    ASSERT_TRUE(MouseTap(h, "AdvertOverlay/Panel/Button_Close"));
    h.Seconds(0.5);
    KeyTap(h, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_home; }, 3));
    h.Seconds(1.5);
    game::CoinGem* bar = Bar();
    ASSERT_TRUE(bar->gameObject()->activeInHierarchy());
    EXPECT_NEAR(bar->Get<engine::CanvasGroup>()->alpha, 1.f, 1e-3f);
    EXPECT_NEAR(bar->transform()->localScale().x, 1.f, 1e-3f);
    ASSERT_TRUE(MouseTap(h, "ButtonShop"));
    h.Seconds(0.6);
    EXPECT_NEAR(bar->Get<engine::CanvasGroup>()->alpha, 1.f, 1e-3f);
    EXPECT_NEAR(bar->transform()->localScale().x, 1.f, 1e-3f);
}

// Shop, then Skins a tenth of a second later: the second tap lands on the home while the
// shop is already on top, so it is swallowed; the shop opens alone, and after it closes
// the Shop button works again.
TEST(LayerLeaks, TwoPanelTapsInOneTransitionOpenOnlyTheFirstAndLeaveNoDeadButton) {
    engine::testing::Harness h(Options("finish"));
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(MouseTap(h, "ButtonShop"));
    h.Seconds(0.1);
    ASSERT_TRUE(MouseTap(h, "ButtonBall"));
    h.Seconds(0.8);
    EXPECT_TRUE(home->panelShop->isOpen);
    EXPECT_FALSE(home->panelBallSkin->isOpen);
    EXPECT_TRUE(home->panelShop->gameObject()->activeInHierarchy());
    EXPECT_FALSE(home->panelBallSkin->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::LayerStack::Instance().Names(), std::vector<std::string>{"PanelShop"});

    KeyTap(h, SDL_SCANCODE_ESCAPE);
    h.Seconds(0.8);
    EXPECT_FALSE(home->panelShop->isOpen);
    EXPECT_TRUE(engine::LayerStack::Instance().Empty());
    ASSERT_TRUE(MouseTap(h, "ButtonShop"));
    h.Seconds(0.8);
    EXPECT_TRUE(home->panelShop->isOpen);
    EXPECT_TRUE(home->panelShop->gameObject()->activeInHierarchy());

    // Each push and pop is in the trace, by name.
    int pushes = 0, pops = 0;
    for (const auto& e : h.TraceEvents()) {
        if (e.value("event", "") != "layer" || e.value("name", "") != "PanelShop") continue;
        pushes += e.value("op", "") == "push";
        pops += e.value("op", "") == "pop";
    }
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(pops, 1);
}

// The back key with the buy popup open cancels the popup; the shop stays open beneath.
TEST(LayerLeaks, TheBackKeyOverTheBuyPopupCancelsItAndLeavesTheShop) {
    engine::testing::Harness h(Options("finish"));
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    GameData::SetGem(40);
    ASSERT_TRUE(MouseTap(h, "ButtonShop"));
    h.Seconds(0.6);
    ASSERT_TRUE(MouseTap(h, "ButtonBuyCoin0"));
    h.Seconds(0.3);
    ASSERT_TRUE(home->_PopupBuy->IsShown());
    EXPECT_EQ(Top(), "PopupBuy");

    KeyTap(h, SDL_SCANCODE_ESCAPE);
    h.Seconds(0.6);
    EXPECT_FALSE(home->_PopupBuy->IsShown());
    EXPECT_TRUE(home->panelShop->isOpen);
    EXPECT_TRUE(home->panelShop->gameObject()->activeInHierarchy());
    EXPECT_EQ(Top(), "PanelShop");
    EXPECT_EQ(GameData::Gem(), 40);
}

// A watched continue advert: once it is gone the run is back in play at once; the offer
// never shows again without its continue button (with "No thanks" live under the finger).
TEST(LayerLeaks, TheContinuePopupDoesNotFlashBackAfterItsAdvert) {
    engine::testing::Harness h(Options("interactive", game::Data::scene_play));
    game::CtrGame* g = game::CtrGame::instance();
    game::PopupContinue* offer = game::CtrUI::instance()->_PopupContinue.Get();
    game::testing::PlayToTheOffer(h);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Top(), "PopupContinue");
    KeyTap(h, SDL_SCANCODE_ESCAPE);  // the offer waits for a choice: no pause over it
    EXPECT_EQ(Top(), "PopupContinue");
    ASSERT_TRUE(MouseTap(h, "ButtonContinue"));
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("AdvertOverlay") != nullptr; }, 2));
    h.Seconds(5.5);
    ASSERT_TRUE(MouseTap(h, "AdvertOverlay/Panel/Button_Close"));
    for (int frame = 0; frame < 30; ++frame) {
        const bool shown = offer->gameObject()->activeInHierarchy() && offer->canvasGroup->alpha > 0.01f;
        EXPECT_FALSE(shown && !offer->buttonContinue->activeInHierarchy()) << "frame " << frame;
        h.Frames(1);
    }
    EXPECT_TRUE(g->isContinue);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_TRUE(engine::LayerStack::Instance().Empty());
}
