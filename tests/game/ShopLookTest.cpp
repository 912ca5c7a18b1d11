// What a player sees of the shop, the buy popup in its three modes and the skin grid
// (locked, owned, equipped, advert progress) at the window sizes we check by eye. Each
// frame is saved (to $VOLLEY_SHOT_DIR, else a temporary folder); the cards are checked to
// lie on the screen, clear of each other, and drawn in their colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/BallSkins.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/shop/PopupBuy.h"
#include "game/services/ADManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/SceneFlowTestKit.h"

using game::GameData;

using game::testing::Bounds;
using game::testing::ColourAt;
using game::testing::Near;
using game::testing::Overlap;
using game::testing::ShotDir;
using Size = game::testing::LookSize;

namespace {

// Renders the shop, the buy popup and the skin grid in a running game and judges the picture from
// element bounds and from pixels read back. For each window size a test builds a new harness, sets
// the wallet and skins before the home scene loads, then clicks through the hub and waits fixed
// times before taking shots. OnScreen and Overlap check the layout, ColourAt checks plain areas,
// and WordsDrawnIn checks text. State carries on within one pass of a size loop: a purchase
// changes the wallet that later steps see, so the order of the clicks matters.
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {400, 1000}};

std::string Tag(const Size& s) { return game::testing::SizeTag(s); }

bool OnScreen(const engine::UiBounds& b, const Size& s) {
    // An element without width counts as not on screen. The far edges get half a pixel of slack
    // for rounding: in a 540 wide window a right edge at 540.5 passes and one at 540.6 fails. The
    // near edges get none.
    return b.w > 0 && b.x >= 0 && b.y >= 0 && b.xMax() <= s.w + 0.5f && b.yMax() <= s.h + 0.5f;
}

void Shot(engine::testing::Harness& h, const std::string& name, const Size& s) {
    // A failed ASSERT leaves only this helper, so the calling test is marked as failed but goes on
    // with its other checks.
    ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/" + name + "-" + Tag(s) + ".png"));
}

}  // namespace

TEST(ShopLook, ShopAndTheBuyPopupInEachMode) {
    for (const Size& size : kSizes) {
        engine::testing::Harness h(
            game::testing::GameOptions({.extra = {{"ads", "finish"}}, .windowW = size.w, .windowH = size.h}));
        GameData::SetCoin(1250);
        GameData::SetGem(42);
        ASSERT_TRUE(h.LoadScene(game::Data::scene_home));
        h.Seconds(0.8);
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonShop"));
        ASSERT_TRUE(h.RunUntil([] { return game::ADManager::Instance()->IsReady(); }, 5));
        h.Seconds(0.6);
        Shot(h, "shop", size);
        const char* cards[] = {"ButtonFreeGem", "ButtonFreeCoin", "ButtonBuyCoin0", "ButtonBuyCoin1", "ButtonBuyCoin2"};
        for (const char* c : cards) EXPECT_TRUE(OnScreen(Bounds(c), size)) << c << " " << Tag(size);
        // Starting j at i + 1 compares each pair once: five cards give ten pairs.
        for (size_t i = 0; i < std::size(cards); ++i)
            for (size_t j = i + 1; j < std::size(cards); ++j)
                EXPECT_FALSE(Overlap(Bounds(cards[i]), Bounds(cards[j]))) << cards[i] << " / " << cards[j];
        // With 42 gems this offer is within reach, so its pill has the accent colour. With 12
        // gems, in the last test, the same pill must be muted.
        EXPECT_TRUE(Near(ColourAt("ButtonBuyCoin1/Price", {0.08f, 0.5f}), game::Palette::Accent)) << Tag(size);
        EXPECT_TRUE(Near(ColourAt("ButtonFreeGem/Free", {0.1f, 0.5f}), game::Palette::Accent)) << Tag(size);

        ASSERT_TRUE(h.Click("ButtonBuyCoin1"));
        h.Seconds(0.4);
        Shot(h, "popup-coins", size);
        EXPECT_TRUE(OnScreen(Bounds("PopupBuy/Popup"), size));
        EXPECT_TRUE(Near(ColourAt("PopupBuy/Popup/ButtonOK", {0.1f, 0.5f}), game::Palette::Accent));
        ASSERT_TRUE(h.Click("PopupBuy/Popup/ButtonCancel"));
        h.Seconds(0.3);

        // The icon and skin modes are set on the popup directly, as no click in this test opens
        // them. The earlier coin offer was cancelled, so the popup is free to be reused.
        game::PopupBuy* popup = engine::Find<game::CtrHome>()->_PopupBuy.Get();
        // SetIcon takes an index into this list, so the list needs an entry at 0 before the call.
        popup->spriteIcon = {engine::Assets::Sprite(game::UiKit::kSpriteStar)};
        popup->SetIcon(0);
        h.Seconds(0.4);
        Shot(h, "popup-icon", size);
        // Resets the popup between modes so that the star does not stay in the picture when the
        // ball is shown.
        popup->UIReset();
        popup->SetBallIcon(engine::Assets::Sprite(game::BallSkins::SpriteName(13)));
        h.Seconds(0.4);
        Shot(h, "popup-skin", size);
        EXPECT_TRUE(OnScreen(Bounds("PopupBuy/Popup/BallSkinGroup/ImageBall"), size));
        // The popup has to be out of the way before the next click on a shop card.
        popup->UIReset();

        // A confirmed offer: the coins burst out and fly to the bar.
        ASSERT_TRUE(h.Click("ButtonBuyCoin2"));
        h.Seconds(0.3);
        ASSERT_TRUE(h.Click("PopupBuy/Popup/ButtonOK"));
        h.Seconds(0.45);
        Shot(h, "shop-burst", size);
        // Only this offer was confirmed, so 1250 + 100 = 1350. The wallet already holds the full
        // sum less than half a second after OK, while the burst is being shown.
        EXPECT_EQ(GameData::Coin(), 1350);
    }
}

TEST(ShopLook, SkinGridLockedOwnedEquippedAndAdvertProgress) {
    for (const Size& size : kSizes) {
        engine::testing::Harness h(
            game::testing::GameOptions({.extra = {{"ads", "finish"}}, .windowW = size.w, .windowH = size.h}));
        GameData::SetCoin(300);
        GameData::SetGem(12);
        // Sets up the states to be seen in one grid: skin 1 owned, skin 2 owned and equipped, skin
        // 4 part of the way through its adverts, and the skins not set here left as they start.
        GameData::SetBallUnlock(1);
        GameData::SetBallUnlock(2);
        GameData::SetSelectBallNum(2);
        GameData::SetBallAds(4, 2);
        ASSERT_TRUE(h.LoadScene(game::Data::scene_home));
        h.Seconds(0.8);
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonBall"));
        h.Seconds(0.6);
        Shot(h, "skins", size);
        for (int i = 0; i < game::BallSkins::Count(); ++i) {
            const std::string slot = "BallSkinSlot" + std::to_string(i);
            EXPECT_TRUE(OnScreen(Bounds(slot), size)) << slot << " " << Tag(size);
            // Compares a slot with the next one only; the last slot has no successor, and asking
            // for its bounds would name an element that does not exist.
            if (i + 1 < game::BallSkins::Count()) {
                EXPECT_FALSE(Overlap(Bounds(slot), Bounds("BallSkinSlot" + std::to_string(i + 1)))) << slot;
            }
        }
        EXPECT_FALSE(Overlap(Bounds("BallSkinSlot0"), Bounds("PanelBallSkin/Title"))) << "the grid starts under the title";
        EXPECT_TRUE(Near(ColourAt("BallSkinSlot2/Card/Selected/Equipped", {0.03f, 0.5f}), game::Palette::Accent));
        EXPECT_TRUE(Near(ColourAt("BallSkinSlot4/Card/ObjAds/Track/SliderAds", {0.3f, 0.5f}), game::Palette::Accent));

        // Skin 3 was not unlocked above, so tapping its card leads to the popup for the shot.
        ASSERT_TRUE(h.Click("BallSkinSlot3/Card"));
        h.Seconds(0.4);
        Shot(h, "skins-popup", size);
    }
}

namespace {

// Whether a label's drawn words hold `colour` (the glyphs' solid middle, not their edges).
bool WordsDrawnIn(const std::string& label, engine::Color colour) {
    engine::GameObject* go = engine::World::Instance().FindObject(label);
    engine::Text* t = go ? go->Get<engine::Text>() : nullptr;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // A missing label, an object without text and a failed read of the pixels all give false, the
    // same answer as a colour that is not there.
    if (!t || !engine::RenderModule::Instance()->ReadPixels(px, w, h)) return false;
    const engine::UiBounds b = t->DrawnBounds();
    // The box is clamped to the frame, so a label that is partly outside the window cannot lead to
    // an index outside px.
    for (int y = std::max(0, static_cast<int>(b.y)); y < std::min(h, static_cast<int>(b.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(b.x)); x < std::min(w, static_cast<int>(b.xMax())); ++x) {
            // Four bytes per pixel, row by row: in a 540 wide frame, x = 3 and y = 2 give (2 * 540
            // + 3) * 4 = 4332.
            const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // One matching pixel is enough, because the pixels at a glyph's edge are blended with
            // the background and would not match.
            if (Near({p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1}, colour, 0.05f)) return true;
        }
    return false;
}

// The grid slot of the first coin skin whose price is (or is not) within `coins`.
std::string CoinSkinSlot(bool within, int coins) {
    // Skin 0 is left out. Comparing the price test with `within` serves both searches: for 1250
    // coins, a skin costing 1250 is found with true, and one costing 1251 with false.
    const auto& skins = game::BallSkins::All();
    for (size_t i = 1; i < skins.size(); ++i)
        if (skins[i].costType == game::CostType::Coin && (skins[i].cost <= coins) == within)
            return "BallSkinSlot" + std::to_string(i);
    // Empty means that no coin skin fits; the caller checks for this before building element paths
    // from the result.
    return "";
}

}  // namespace

// An offer the wallet cannot cover shows its price in the warning colour (on a muted pill
// where it stood on an accent one) before the player taps it, and follows the wallet; the
// buy popup names the price with its currency's icon between the picture and the buttons.
TEST(ShopLook, PricesOutOfReachLookSoAndThePopupNamesThePrice) {
    for (const Size& size : {Size{540, 960}, Size{400, 1000}}) {
        // Adds the window size to the message of any failure in this pass, so the checks below
        // need not repeat it.
        SCOPED_TRACE(Tag(size));
        engine::testing::Harness h(
            game::testing::GameOptions({.extra = {{"ads", "finish"}}, .windowW = size.w, .windowH = size.h}));
        GameData::SetCoin(1250);
        GameData::SetGem(12);  // the first offer (10 gems) is within reach, the others not
        ASSERT_TRUE(h.LoadScene(game::Data::scene_home));
        h.Seconds(0.8);
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonShop"));
        h.Seconds(0.8);
        Shot(h, "shop-short", size);
        EXPECT_TRUE(Near(ColourAt("ButtonBuyCoin0/Price", {0.08f, 0.5f}), game::Palette::Accent));
        EXPECT_FALSE(WordsDrawnIn("ButtonBuyCoin0/Price/TextCoinCost", game::Palette::Danger));
        for (const char* offer : {"ButtonBuyCoin1", "ButtonBuyCoin2"}) {
            const std::string price = std::string(offer) + "/Price";
            EXPECT_TRUE(Near(ColourAt(price, {0.08f, 0.5f}), game::Palette::PanelLight)) << offer;
            EXPECT_TRUE(WordsDrawnIn(price + "/TextCoinCost", game::Palette::Danger)) << offer;
        }

        ASSERT_TRUE(h.Click("ButtonBuyCoin0"));
        h.Seconds(0.4);
        Shot(h, "popup-price", size);
        EXPECT_EQ(engine::World::Instance().FindObject("PopupBuy/Popup/Price/TextPrice")->Get<engine::Text>()->text(), "10");
        EXPECT_NE(engine::World::Instance().FindObject("PopupBuy/Popup/Price/IconGem"), nullptr);
        EXPECT_EQ(engine::World::Instance().FindObject("PopupBuy/Popup/Price/IconCoin"), nullptr) << "only its currency";
        // Takes the box of the words as drawn, the same one WordsDrawnIn scans, so the overlap
        // checks judge the visible price.
        const engine::UiBounds price = engine::World::Instance()
                                           .FindObject("PopupBuy/Popup/Price/TextPrice")
                                           ->Get<engine::Text>()
                                           ->DrawnBounds();
        EXPECT_TRUE(OnScreen(price, size));
        for (const char* other : {"PopupBuy/Popup/CoinGroup/TextValue", "PopupBuy/Popup/ButtonOK",
                                  "PopupBuy/Popup/ButtonCancel"})
            EXPECT_FALSE(Overlap(price, Bounds(other))) << other;
        EXPECT_TRUE(WordsDrawnIn("PopupBuy/Popup/Price/TextPrice", game::Palette::TextPrimary));
        // Bought: two gems are left and the first offer is out of reach too.
        ASSERT_TRUE(h.Click("PopupBuy/Popup/ButtonOK"));
        h.Seconds(0.6);
        // 12 gems less the price of 10 leave 2.
        EXPECT_EQ(GameData::Gem(), 2);
        // This pill was accent coloured before the purchase. The shop has not been reopened since,
        // so the card must follow the wallet while it is on show.
        EXPECT_TRUE(Near(ColourAt("ButtonBuyCoin0/Price", {0.08f, 0.5f}), game::Palette::PanelLight));
        // Leaves the shop, so that the hub button for the skins can be clicked next.
        h.Back();
        h.Seconds(0.8);

        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonBall"));
        h.Seconds(0.8);
        // The slots are looked up in the skin table, so a changed price only picks another slot
        // and the test needs no fixed numbers.
        const std::string within = CoinSkinSlot(true, 1250), beyond = CoinSkinSlot(false, 1250);
        ASSERT_FALSE(within.empty() || beyond.empty());
        EXPECT_TRUE(WordsDrawnIn(within + "/Card/ObjCost/TextCost", game::Palette::TextPrimary)) << within;
        EXPECT_FALSE(WordsDrawnIn(within + "/Card/ObjCost/TextCost", game::Palette::Danger)) << within;
        EXPECT_TRUE(WordsDrawnIn(beyond + "/Card/ObjCost/TextCost", game::Palette::Danger)) << beyond;
    }
}
