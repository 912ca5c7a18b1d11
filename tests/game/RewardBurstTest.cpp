// Reward bursts: a grant is stored at once, flies a number of icons that follows the
// amount, lands them on the bar's counter and refreshes that counter 0.8 s later.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/data/GameData.h"
#include "game/scenes/CoinGem.h"
#include "game/pool/Pool.h"
#include "game/pool/PoolManager.h"
#include "game/scenes/GetItem.h"
#include "game/scenes/GetItemObject.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::GameData;
using game::GetItemObject;

namespace {

engine::testing::HarnessOptions Plain() {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/reward/Plain");
        registered = true;
    }
    return game::testing::GameOptions({.scene = "test/reward/Plain"});
}

game::CommonUI* Layer() { return game::PlayManager::Instance()->commonUI.Get(); }

// Icons of a spawner that are out of their pool right now.
int IconsOut(const std::string& templatePath) {
    game::Pool* pool = nullptr;
    auto it = game::PoolManager::Pools.find(engine::Assets::Template(templatePath));
    if (it != game::PoolManager::Pools.end()) pool = it->second.Get();
    if (!pool) return 0;
    int n = 0;
    for (auto& r : pool->active)
        if (r && r->activeSelf()) ++n;
    return n;
}

}  // namespace

TEST(RewardBurst, IconCountFollowsTheAmountTable) {
    struct Case {
        int value;
        bool ignore;
        int icons;
    };
    const Case cases[] = {{1, false, 1},   {2, false, 3},     {10, false, 3},    {0, false, 3},
                          {-5, false, 3},  {11, false, 5},    {50, false, 5},    {51, false, 7},
                          {100, false, 7}, {101, false, 9},   {300, false, 9},   {301, false, 11},
                          {500, false, 11}, {501, false, 13}, {1000, false, 13}, {1001, false, 20},
                          {5000, false, 20}, {4, true, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(GetItemObject::IconCount(c.value, c.ignore), c.icons) << c.value << (c.ignore ? " ignore" : "");
}

TEST(RewardBurst, CoinGrantIsStoredAtOnceFliesToTheCounterAndRefreshesItLater) {
    engine::testing::Harness h(Plain());
    game::CommonUI* ui = Layer();
    ASSERT_TRUE(ui && ui->_GetItem && ui->_CoinGem);
    game::GetItem* items = ui->_GetItem.Get();
    GameData::SetCoin(1000);
    auto pool = game::PoolManager::Pools.find(engine::Assets::Template("UI/ItemCoin"));
    EXPECT_TRUE(pool == game::PoolManager::Pools.end() || !pool->second)
        << "outside home the icon pool is not preloaded";

    items->GetCoin(250, {123, 456});
    EXPECT_EQ(GameData::Coin(), 1250) << "stored before any icon moves";
    const auto* grant = h.TraceEvents().empty() ? nullptr : engine::Trace::Last("grant");
    ASSERT_NE(grant, nullptr);
    EXPECT_EQ((*grant)["kind"], "coin");
    EXPECT_EQ((*grant)["value"], 250);

    GetItemObject* spawner = items->_itemCoin.Get();
    EXPECT_EQ(spawner->count, 9);
    // The flight's end is the coin counter's icon, wherever the bar sits on this screen.
    engine::Vec2 target = items->posCoin->gameObject()->Get<engine::UiRect>()->ScreenCenter();
    engine::Vec2 end = spawner->Get<engine::UiRect>()->ToScreen().Apply(spawner->last);
    EXPECT_NEAR(end.x, target.x, 1.0f);
    EXPECT_NEAR(end.y, target.y, 1.0f);

    h.Seconds(0.3);  // every icon has left the pool by 0.15 s
    EXPECT_EQ(IconsOut("UI/ItemCoin"), 9);
    h.Seconds(0.45);  // 0.75 s: the counter still shows the old figure
    EXPECT_EQ(ui->_CoinGem->textCoin->text(), "1,000");
    h.Seconds(0.1);  // 0.85 s: counting up from 1,000
    const std::string counting = ui->_CoinGem->textCoin->text();
    EXPECT_NE(counting, "1,250");
    h.Seconds(0.8);  // 1.65 s: the icons are home and the counter is done
    EXPECT_EQ(IconsOut("UI/ItemCoin"), 0);
    EXPECT_EQ(ui->_CoinGem->textCoin->text(), "1,250");
}

TEST(RewardBurst, GemGrantOfOneFliesOneIconAndOverlappingGrantsAddUp) {
    engine::testing::Harness h(Plain());
    game::GetItem* items = Layer()->_GetItem.Get();
    GameData::SetGem(4);
    items->GetGem(1, {});
    EXPECT_EQ(GameData::Gem(), 5);
    h.Seconds(0.2);
    EXPECT_EQ(IconsOut("UI/ItemGem"), 1);
    items->GetGem(10, {});
    EXPECT_EQ(GameData::Gem(), 15);
    h.Seconds(0.2);
    EXPECT_EQ(IconsOut("UI/ItemGem"), 4);
    h.Seconds(2.0);
    EXPECT_EQ(IconsOut("UI/ItemGem"), 0);
    EXPECT_EQ(Layer()->_CoinGem->textGem->text(), "15");
    EXPECT_EQ(h.TraceCount("grant"), 2);
}

TEST(RewardBurst, AGrantNearTheTopOfTheRangeStaysThere) {
    engine::testing::Harness h(Plain());
    GameData::SetCoin(2147483600);
    Layer()->_GetItem->GetCoin(1000, {});
    EXPECT_EQ(GameData::Coin(), 2147483647);
}
