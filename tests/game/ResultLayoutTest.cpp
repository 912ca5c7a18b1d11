// The result screen's rows of an icon, a word and a number stay centred on their panel
// whatever the number's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"

namespace {

engine::UiBounds BoundsOf(const std::string& path) {
    engine::GameObject* go = engine::World::Instance().FindObject(path);
    return go ? go->Get<engine::UiRect>()->ScreenBounds() : engine::UiBounds{};
}

// The middle of what a row shows, from its first item's left edge to its last's right.
float MiddleOf(std::initializer_list<const char*> items) {
    float left = 1e9f, right = -1e9f;
    for (const char* name : items) {
        const engine::UiBounds b = BoundsOf(name);
        left = std::min(left, b.x);
        right = std::max(right, b.xMax());
    }
    return (left + right) / 2;
}

}  // namespace

TEST(ResultLayout, TheBestRowAndTheCoinPillAreCentredOnTheirPanels) {
    for (int score : {40, 12480, 2000000}) {
        SCOPED_TRACE(score);
        engine::testing::Harness h(game::testing::GameOptions({.scene = game::Data::scene_result}));
        game::GameData::SetBestScore(score + 1);  // no new best: the best shows as stored
        game::PlayManager* pm = game::PlayManager::Instance();
        pm->score = score;
        pm->turn = 30;
        pm->countBreakeBrick = 50;
        h.LoadScene(game::Data::scene_result);
        h.Seconds(4);
        const engine::UiBounds panel = BoundsOf("ScorePanel");
        ASSERT_GT(panel.w, 0);
        EXPECT_NEAR(MiddleOf({"IconBest", "LabelBest", "TextBestScore"}), panel.x + panel.w / 2, 2.f);
        const engine::UiBounds pill = BoundsOf("CoinObject");
        ASSERT_GT(pill.w, 0);
        EXPECT_NEAR(MiddleOf({"IconCoin", "Plus", "TextCoin"}), pill.x + pill.w / 2, 2.f);
    }
}
