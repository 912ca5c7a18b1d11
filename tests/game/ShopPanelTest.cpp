// The shop at home: coin offers paid with gems through the buy popup, the toast when gems
// fall short, the free rewards per advert outcome, and the free buttons following advert
// readiness frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CoinGem.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/shop/PanelShop.h"
#include "game/home/shop/PopupBuy.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::GameData;

namespace {

// Starts the game on the home scene for one test. The accessors look their objects up on every
// call, so no pointer from before a scene load is kept.
struct Home {
    engine::testing::Harness h;

    // The harness is built first, then the balances are written, and only then does the scene
    // load, so the home screen comes up showing them. Home s("finish", 7, 10) starts with 7 coins
    // and 10 gems.
    explicit Home(const std::string& ads = "finish", int coins = 0, int gems = 0)
        : h(game::testing::GameOptions({.extra = {{"ads", ads}}})) {
        GameData::SetCoin(coins);
        GameData::SetGem(gems);
        // The fatal ASSERT forms cannot be used in a constructor because they return a value
        // expression, so a failed load is recorded here and construction goes on.
        EXPECT_TRUE(h.LoadScene(game::Data::scene_home));
        h.Seconds(0.6);  // the home screen comes in
    }
    game::CtrHome* home() { return engine::Find<game::CtrHome>(); }
    game::PanelShop* shop() { return home()->panelShop.Get(); }
    game::PopupBuy* popup() { return home()->_PopupBuy.Get(); }
    // The settle time runs even when the tap misses, and the result speaks for the tap alone. Pass
    // 0 to look at the state before another frame has run.
    bool Tap(const std::string& name, double settle = 0.35) {
        const bool ok = game::testing::Tap(h, name);
        h.Seconds(settle);
        return ok;
    }
    // Calls the handler directly instead of tapping, so these tests do not depend on the hub
    // button's position. The result is read after the 0.6 s opening time.
    bool OpenShop() {
        home()->Click_Shop();
        h.Seconds(0.6);
        return shop()->isOpen;
    }
    // Reads the label's text only, which does not tell whether the toast is on screen.
    std::string Toast() { return game::PlayManager::Instance()->commonUI->textToast->text(); }
    // Steps the game until an advert is ready, and returns false if the limit of 5 runs out first.
    bool WaitAdReady() {
        return h.RunUntil([] { return game::ADManager::Instance()->IsReady(); }, 5);
    }
};

}  // namespace

TEST(Shop, TenGemsExactlyBuyOfferZeroAndLeaveNone) {
    // Ten gems is the exact price of offer 0, so this is the lowest balance that can buy: 10 - 10
    // leaves 0 gems, and 7 + 25 gives 32 coins.
    Home s("finish", 7, 10);
    ASSERT_TRUE(s.OpenShop());
    EXPECT_EQ(s.shop()->textCoinValue[0]->text(), "25");
    EXPECT_EQ(s.shop()->textCoinCost[0]->text(), "10");
    ASSERT_TRUE(s.Tap("ButtonBuyCoin0"));
    ASSERT_TRUE(s.popup()->IsShown());
    EXPECT_EQ(s.popup()->textTitle->text(), "Get Coins?");
    EXPECT_EQ(s.popup()->textValue->text(), "25");
    EXPECT_EQ(GameData::Gem(), 10) << "nothing is paid before the confirm";
    // The long settle lets the coins land and the counter finish, since the bar's labels are read
    // below as well as the stored balances.
    ASSERT_TRUE(s.Tap("PopupBuy/Popup/ButtonOK", 1.5));
    EXPECT_FALSE(s.popup()->IsShown());
    EXPECT_EQ(GameData::Gem(), 0);
    EXPECT_EQ(GameData::Coin(), 32);
    const auto* buy = engine::Trace::Last("buy");
    // Guards the dereference that follows, because a purchase that left no trace gives null here.
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ((*buy)["cost"], 10);
    EXPECT_EQ((*buy)["currency"], "gem");
    const auto* grant = engine::Trace::Last("grant");
    ASSERT_NE(grant, nullptr);
    EXPECT_EQ((*grant)["value"], 25);
    auto* bar = game::PlayManager::Instance()->commonUI->_CoinGem.Get();
    EXPECT_EQ(bar->textCoin->text(), "32");
    EXPECT_EQ(bar->textGem->text(), "0");
}

// The counter used to show the new total at once, drop back to the old one when the icons
// landed, then count up: it must move once, from the old figure to the new.
TEST(Shop, AfterAPurchaseTheCoinCounterMovesOnceFromTheOldFigureToTheNew) {
    Home s("finish", 7, 10);
    ASSERT_TRUE(s.OpenShop());
    ASSERT_TRUE(s.Tap("ButtonBuyCoin0"));
    auto* bar = game::PlayManager::Instance()->commonUI->_CoinGem.Get();
    EXPECT_EQ(bar->textCoin->text(), "7");
    // No settle time, so the checks below see the state at the moment of the confirm, before the
    // counter starts to move.
    ASSERT_TRUE(s.Tap("PopupBuy/Popup/ButtonOK", 0));
    EXPECT_EQ(GameData::Coin(), 32) << "stored at once";
    EXPECT_EQ(bar->textGem->text(), "0") << "the price shows at once";
    std::vector<int> shown;
    // Each figure is read before the frame is stepped, so the first sample is the one from the
    // confirm itself. At 60 frames a second the loop covers about 2 s.
    for (int f = 0; f < 120; ++f) {
        shown.push_back(std::stoi(bar->textCoin->text()));
        s.h.Frames(1);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 7) << "the old figure while the coins fly";
    // Compares each sample with the one before. A sequence such as 32, 7, 8 fails at its second
    // sample, and ASSERT stops there so one drop is not reported over and over.
    for (size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "frame " << i << ": the counter went back";
    EXPECT_EQ(shown.back(), 32);
}

TEST(Shop, NineGemsShowTheToastAndTheErrorAndOpenNothing) {
    // One gem below the price of 10, the nearest balance that must be refused.
    Home s("finish", 0, 9);
    ASSERT_TRUE(s.OpenShop());
    ASSERT_TRUE(s.Tap("ButtonBuyCoin0"));
    EXPECT_FALSE(s.popup()->IsShown());
    EXPECT_EQ(s.Toast(), "Not enough Gem's.");
    EXPECT_EQ(game::testing::CountTrace(s.h, "sound", "sound_common_sfx_error"), 1);
    EXPECT_EQ(GameData::Gem(), 9);
    EXPECT_EQ(GameData::Coin(), 0);
}

TEST(Shop, CancelThenAnotherOfferGrantsOnlyTheSecond) {
    // Offer 2 costs 30, so 50 - 30 leaves 20 gems and 100 coins. Had the cancelled offer 0 gone
    // through as well, the balances would be 10 and 125.
    Home s("finish", 0, 50);
    ASSERT_TRUE(s.OpenShop());
    ASSERT_TRUE(s.Tap("ButtonBuyCoin0"));
    ASSERT_TRUE(s.Tap("PopupBuy/Popup/ButtonCancel"));
    EXPECT_FALSE(s.popup()->IsShown());
    ASSERT_TRUE(s.Tap("ButtonBuyCoin2"));
    EXPECT_EQ(s.popup()->textValue->text(), "100");
    ASSERT_TRUE(s.Tap("PopupBuy/Popup/ButtonOK", 1.5));
    EXPECT_EQ(GameData::Gem(), 20);
    EXPECT_EQ(GameData::Coin(), 100);
    EXPECT_EQ(s.h.TraceCount("buy"), 1);
    EXPECT_EQ(s.h.TraceCount("grant"), 1);
}

TEST(Shop, FreeRewardsFollowTheAdvertsOutcome) {
    struct Case {
        const char* ads;
        int coins, gems;  // after one free-coin and one free-gem advert
    };
    for (const Case& c : {Case{"finish", 3, 1}, Case{"skip", 0, 0}, Case{"fail", 0, 0}}) {
        // A fresh game for each outcome, so balances and trace counts start from zero every time.
        Home s(c.ads);
        ASSERT_TRUE(s.OpenShop());
        ASSERT_TRUE(s.WaitAdReady()) << c.ads;
        // The free buttons follow readiness frame by frame, so the panel gets time to switch them
        // on. A tap on a button that is still off would pass through it.
        s.h.Frames(2);
        ASSERT_TRUE(s.Tap("ButtonFreeCoin", 2.0)) << c.ads;
        // The first advert used up the ready one, so the second tap has to wait again.
        ASSERT_TRUE(s.WaitAdReady()) << c.ads;
        s.h.Frames(2);
        ASSERT_TRUE(s.Tap("ButtonFreeGem", 2.0)) << c.ads;
        EXPECT_EQ(GameData::Coin(), c.coins) << c.ads;
        EXPECT_EQ(GameData::Gem(), c.gems) << c.ads;
        // A finished run makes two grants, one for the coins and one for the gem. The other
        // outcomes make none.
        EXPECT_EQ(s.h.TraceCount("grant"), c.coins > 0 ? 2 : 0) << c.ads;
    }
}

TEST(Shop, FreeButtonsAreHalfAlphaAndDeafUntilAnAdvertIsReadyThenFullWithinAFrame) {
    Home s("finish");
    ASSERT_TRUE(s.OpenShop());
    game::ADManager* ads = game::ADManager::Instance();
    // Shown an advert, the stand-in needs a moment before the next one is ready.
    ASSERT_TRUE(s.WaitAdReady());
    s.h.Frames(1);
    // Shown directly with an empty callback, so the ready advert is used up without going through
    // a reward button and no grant can come from it.
    ads->ShowRewardedVideo([](engine::ShowResult) {});
    s.h.Frames(1);
    ASSERT_FALSE(ads->IsReady());
    // One more frame after readiness is gone, so the panel has updated its buttons before they are
    // read.
    s.h.Frames(1);
    for (auto& g : s.shop()->freeList) {
        EXPECT_FLOAT_EQ(g->alpha, 0.5f);
        EXPECT_FALSE(g->blocksRaycasts);
    }
    s.Tap("ButtonFreeCoin", 0.1);  // passes through to the panel behind
    ASSERT_TRUE(s.h.RunUntil([&] { return ads->IsReady(); }, 5));
    s.h.Frames(1);
    for (auto& g : s.shop()->freeList) {
        EXPECT_FLOAT_EQ(g->alpha, 1.f);
        EXPECT_TRUE(g->blocksRaycasts);
    }
    // Time enough for a late reward from the earlier tap to show up in the trace.
    s.h.Seconds(2);
    EXPECT_EQ(s.h.TraceCount("grant"), 0) << "a tap while no advert was ready asked for none";
}

// An advert that never begins: the free reward's press is answered, as the start panel's
// is, with a toast once the wait runs out (and no grant).
TEST(Shop, AFreeRewardWhoseAdvertNeverComesSaysSo) {
    // In this mode an advert still reports ready, so the button takes the press and only the
    // showing fails to begin.
    Home s("never");
    ASSERT_TRUE(s.OpenShop());
    ASSERT_TRUE(s.WaitAdReady());
    s.h.Frames(1);
    s.Tap("ButtonFreeCoin", 1.0);
    EXPECT_EQ(s.h.TraceCount("toast"), 0) << "still waiting for the advert";
    // Together with the 1 s already passed after the tap, this goes beyond the full wait, so the
    // toast must have come by now.
    s.h.Seconds(game::ADManager::kStartWait);
    EXPECT_EQ(s.h.TraceCount("toast"), 1);
    EXPECT_EQ(game::PlayManager::Instance()->commonUI->textToast->text(), "No video available right now.");
    EXPECT_EQ(s.h.TraceCount("grant"), 0);
}
