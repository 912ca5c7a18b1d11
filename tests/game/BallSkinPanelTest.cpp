// The ball-skin panel at home: the fresh list, buying at exactly the stored coins, the
// shortfall toasts, the three-advert unlock that survives a restart, and equipping.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/BallSkins.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/skins/PanelBallSkinList.h"
#include "game/home/shop/PopupBuy.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::BallSkins;
using game::CostType;
using game::GameData;
using game::PanelBallSkinList;

namespace {

// Drives the ball-skin panel of the home scene with simulated taps and checks each outcome in the
// entry's widgets, the stored GameData and the traced sounds and events. A Skins object fills the
// wallet, loads the scene and hands out the live panel and its entries. The tests then open the
// panel, tap an entry and let time run before they look. Coin skins pass through a confirm popup,
// while advert skins are tapped once per advert until they unlock. One entry index serves the skin
// table, the slot name and the stored values alike.
struct Skins {
    engine::testing::Harness h;

    // A negative amount leaves the stored coins or gems alone, while zero is written like any
    // other amount. The restart test passes -1 for both so that the second run changes nothing in
    // the wallet it finds in dir.
    explicit Skins(const std::string& ads = "finish", int coins = 0, int gems = 0, const std::string& dir = "")
        : h(game::testing::GameOptions({.dataDir = dir, .extra = {{"ads", ads}}})) {
        if (coins >= 0) GameData::SetCoin(coins);
        if (gems >= 0) GameData::SetGem(gems);
        // EXPECT because the fatal ASSERT macros return from the function and cannot be used in a
        // constructor. A failed load is therefore recorded but does not stop the test here.
        EXPECT_TRUE(h.LoadScene(game::Data::scene_home));
        h.Seconds(0.6);
    }
    game::CtrHome* home() { return engine::Find<game::CtrHome>(); }
    // Looks the home controller up afresh on every call and dereferences it unchecked, so the home
    // scene must be loaded.
    game::PanelBallSkin* panel() { return home()->panelBallSkin.Get(); }
    bool Open() {
        home()->Click_Ball();
        h.Seconds(0.6);
        return panel()->isOpen;
    }
    void Close() {
        panel()->Close();
        h.Seconds(0.6);
    }
    PanelBallSkinList* Entry(int i) { return panel()->panelBallLists.at(static_cast<size_t>(i)).Get(); }
    // The result says only that the card took the tap, not that anything was bought or equipped.
    // Time runs even after a failed tap; advert taps pass a longer settle so the advert can play
    // out.
    bool TapEntry(int i, double settle = 0.35) {
        const bool ok = game::testing::Tap(h, "BallSkinSlot" + std::to_string(i) + "/Card");
        h.Seconds(settle);
        return ok;
    }
    // Adds no settling time of its own, unlike TapEntry, so the caller steps the clock before
    // checking the purchase.
    bool Confirm() { return game::testing::Tap(h, "PopupBuy/Popup/ButtonOK"); }
    std::string Toast() { return game::PlayManager::Instance()->commonUI->textToast->text(); }
    // A null reference counts as off, so a negative check also passes for an object that was never
    // assigned.
    static bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

// Starts at 1 because skin 0 is the default one. Gives -1 when no skin has the type; the tests use
// the result directly as an index, so the table must hold at least one Coin, Gem and Ads skin.
int FirstOf(CostType type) {
    for (int i = 1; i < BallSkins::Count(); ++i)
        if (BallSkins::All()[static_cast<size_t>(i)].costType == type) return i;
    return -1;
}

}  // namespace

TEST(BallSkinPanel, FreshInstallOwnsAndEquipsSkinZeroAndPricesEveryOther) {
    Skins s;
    ASSERT_TRUE(s.Open());
    ASSERT_EQ(s.panel()->panelBallLists.size(), static_cast<size_t>(BallSkins::Count()));
    for (int i = 0; i < BallSkins::Count(); ++i) {
        PanelBallSkinList* e = s.Entry(i);
        const game::BallSkin& skin = BallSkins::All()[static_cast<size_t>(i)];
        EXPECT_EQ(e->textName->text(), skin.ballName);
        EXPECT_EQ(e->imageBall->sprite, engine::Assets::Sprite(BallSkins::SpriteName(i)));
        if (i == 0) {
            // An entry shows one of three states: selected for the equipped skin, select for an
            // owned one that can be equipped, and neither while it is locked. On a fresh install
            // only entry 0 is past locked.
            EXPECT_TRUE(e->isSelect && Skins::On(e->selected) && !Skins::On(e->select));
            continue;
        }
        EXPECT_FALSE(Skins::On(e->selected) || Skins::On(e->select)) << i;
        switch (skin.costType) {
        case CostType::Coin:
        case CostType::Gem:
            EXPECT_TRUE(Skins::On(e->objCost) && !Skins::On(e->objAds)) << i;
            // Comparing each icon with the cost type checks both directions: a gem skin must show
            // icon 1 and also hide icon 0.
            EXPECT_EQ(Skins::On(e->costIcon[0]), skin.costType == CostType::Coin) << i;
            EXPECT_EQ(Skins::On(e->costIcon[1]), skin.costType == CostType::Gem) << i;
            EXPECT_EQ(e->textCost->text(), game::Utility::ChangeThousandsSeparator(skin.cost)) << i;
            break;
        case CostType::Ads:
            EXPECT_TRUE(Skins::On(e->objAds) && !Skins::On(e->objCost)) << i;
            // None watched yet: an empty bar, not a full one that reads as unlocked.
            EXPECT_EQ(e->textAdsFree->text(), "FREE\n<color=#ffffff><size=20>0/3</size></color>");
            EXPECT_FLOAT_EQ(e->sliderAds->fillAmount(), 0.f);
            break;
        case CostType::Default:
            EXPECT_FALSE(Skins::On(e->objAds) || Skins::On(e->objCost)) << i;
            break;
        }
    }
    // Opening again must not append a second set of entries, which would double the list.
    s.Close();
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.panel()->panelBallLists.size(), static_cast<size_t>(BallSkins::Count())) << "each skin once";
}

TEST(BallSkinPanel, ASkinBoughtAtExactlyTheStoredCoinsLeavesNoneAndWaitsToBeEquipped) {
    const int skin = FirstOf(CostType::Coin);
    const int price = BallSkins::All()[static_cast<size_t>(skin)].cost;
    // The wallet equals the price, the edge of the affordability check: a strict "more than"
    // comparison would refuse this purchase.
    Skins s("finish", price);
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.TapEntry(skin));
    game::PopupBuy* popup = s.home()->_PopupBuy.Get();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_TRUE(Skins::On(popup->ballSkinGroup));
    EXPECT_EQ(popup->imageBall->sprite, s.Entry(skin)->imageBall->sprite);
    ASSERT_TRUE(s.Confirm());
    s.h.Seconds(0.3);
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_TRUE(GameData::BallUnlock(skin));
    EXPECT_TRUE(Skins::On(s.Entry(skin)->select)) << "owned: the equip prompt";
    EXPECT_TRUE(s.Entry(0)->isSelect) << "the equipped skin is unchanged";
    EXPECT_EQ(GameData::SelectBallNum(), 0);
    EXPECT_EQ(game::testing::CountTrace(s.h, "sound", "sound_common_sfx_get_skinmp3"), 1);

    // The same card now equips, because the skin is owned; the first tap only led to the popup.
    ASSERT_TRUE(s.TapEntry(skin));
    EXPECT_EQ(GameData::SelectBallNum(), skin);
    EXPECT_TRUE(s.Entry(skin)->isSelect && Skins::On(s.Entry(skin)->selected));
    EXPECT_FALSE(s.Entry(0)->isSelect);
    EXPECT_TRUE(Skins::On(s.Entry(0)->select));
    EXPECT_EQ(s.panel()->selectSkinList.Get(), s.Entry(skin));
    const auto* equip = engine::Trace::Last("equip");
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ((*equip)["skin"], skin);

    // The equipped skin tapped again: the sound, nothing else.
    ASSERT_TRUE(s.TapEntry(skin));
    EXPECT_EQ(GameData::SelectBallNum(), skin);
    EXPECT_TRUE(s.Entry(skin)->isSelect);
    // Two equip sounds for three taps on this card: the buying tap makes none, the equipping tap
    // one and the repeated tap one.
    EXPECT_EQ(game::testing::CountTrace(s.h, "sound", "sound_skin_btn_equip"), 2);
}

TEST(BallSkinPanel, TooFewCoinsOrGemsShowTheirToastAndChangeNothing) {
    const int coinSkin = FirstOf(CostType::Coin), gemSkin = FirstOf(CostType::Gem);
    // Each balance is one short of its price, so a skin costing 100 meets a wallet of 99.
    Skins s("finish", BallSkins::All()[static_cast<size_t>(coinSkin)].cost - 1,
            BallSkins::All()[static_cast<size_t>(gemSkin)].cost - 1);
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.TapEntry(coinSkin));
    EXPECT_FALSE(s.home()->_PopupBuy->IsShown());
    EXPECT_EQ(s.Toast(), "Not enough coin.");
    ASSERT_TRUE(s.TapEntry(gemSkin));
    EXPECT_FALSE(s.home()->_PopupBuy->IsShown());
    EXPECT_EQ(s.Toast(), "Not enough gem.");
    EXPECT_EQ(game::testing::CountTrace(s.h, "sound", "sound_common_sfx_error"), 2);
    EXPECT_FALSE(GameData::BallUnlock(coinSkin) || GameData::BallUnlock(gemSkin));
}

TEST(BallSkinPanel, AnAdvertSkinGoesThreeTwoOneOwnedAndStaysOwnedAfterARestart) {
    const int skin = FirstOf(CostType::Ads);
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("volley-skin-ads-" + std::to_string(::getpid()))).string();  // own folder per process

    // Clears leftovers of an earlier run that had the same process id; a stored advert count would
    // upset the expected 2, 1 sequence.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The inner scope destroys this harness before the next one opens the same folder, which
        // is what makes it a restart.
        Skins s("finish", 0, 0, dir);
        ASSERT_TRUE(s.Open());
        PanelBallSkinList* e = s.Entry(skin);
        // Storage counts adverts still to watch while the label counts those watched: with 2 left
        // it reads 1/3 and the bar stands at a third.
        for (int left : {2, 1}) {
            ASSERT_TRUE(s.h.RunUntil([] { return game::ADManager::Instance()->IsReady(); }, 5));
            ASSERT_TRUE(s.TapEntry(skin, 1.5));
            EXPECT_EQ(GameData::BallAds(skin), left);
            EXPECT_EQ(e->textAdsFree->text(),
                      "FREE\n<color=#ffffff><size=20>" + std::to_string(3 - left) + "/3</size></color>");
            EXPECT_NEAR(e->sliderAds->fillAmount(), (3 - left) / 3.f, 1e-5f) << "the bar fills towards the unlock";
            EXPECT_FALSE(e->ballSkinData.isUnlock);
        }
        // The third advert stands outside the loop because it never shows 3/3: the advert badge
        // gives way to the equip prompt.
        ASSERT_TRUE(s.h.RunUntil([] { return game::ADManager::Instance()->IsReady(); }, 5));
        ASSERT_TRUE(s.TapEntry(skin, 1.5));
        EXPECT_TRUE(e->ballSkinData.isUnlock);
        EXPECT_TRUE(Skins::On(e->select) && !Skins::On(e->objAds));
    }
    {
        Skins s("finish", -1, -1, dir);
        ASSERT_TRUE(s.Open());
        EXPECT_TRUE(s.Entry(skin)->ballSkinData.isUnlock);
        EXPECT_TRUE(Skins::On(s.Entry(skin)->select));
    }
    std::filesystem::remove_all(dir);
}

TEST(BallSkinPanel, ASkippedAdvertLeavesTheCountAsItWas) {
    const int skin = FirstOf(CostType::Ads);
    Skins s("skip");
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.h.RunUntil([] { return game::ADManager::Instance()->IsReady(); }, 5));
    ASSERT_TRUE(s.TapEntry(skin, 1.5));
    EXPECT_EQ(GameData::BallAds(skin), 3);
    EXPECT_EQ(s.Entry(skin)->textAdsFree->text(), "FREE\n<color=#ffffff><size=20>0/3</size></color>");
}

// An advert skin tapped when no advert comes: a toast says so, the count stays.
TEST(BallSkinPanel, AnAdvertThatNeverComesSaysSoAndLeavesTheCount) {
    const int skin = FirstOf(CostType::Ads);
    Skins s("never");
    ASSERT_TRUE(s.Open());
    // The manager reports ready even in this mode, so what is tested is an advert that fails to
    // start, not one that fails to load.
    ASSERT_TRUE(s.h.RunUntil([] { return game::ADManager::Instance()->IsReady(); }, 5));
    ASSERT_TRUE(s.TapEntry(skin, 1.0));
    EXPECT_EQ(s.h.TraceCount("toast"), 0) << "still waiting for the advert";
    // With the second already spent in TapEntry, this carries the clock past the full start wait,
    // so the toast must have appeared, and only once.
    s.h.Seconds(game::ADManager::kStartWait);
    EXPECT_EQ(s.h.TraceCount("toast"), 1);
    EXPECT_EQ(game::PlayManager::Instance()->commonUI->textToast->text(), "No video available right now.");
    EXPECT_EQ(GameData::BallAds(skin), 3);
}
