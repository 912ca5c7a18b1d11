// The skin table and the launcher: every skin has its pictures and a ball template in
// table order, the equipped skin is the one that flies, and bad stored values fall back to
// the default skin without granting anything.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/BallSkins.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/PlayerStore.h"
#include "game/play/Ball.h"
#include "game/play/BallTrail.h"
#include "tests/game/PlayTestKit.h"

using game::BallSkins;
using game::CostType;
using game::GameData;

// Checks that the skin table agrees with its pictures and templates, then that stored values turn
// into the right flying ball. The table test resolves the assets of each index; the storage test
// writes raw keys and reads them back through GameData and BallSkins::Equipped; the last one fires
// a ball in the play scene. The index ties it together: the same number picks the table row, the
// template, the ownership key and the player's ball, so changing the order in one place breaks the
// others.
TEST(BallSkinTable, EverySkinHasItsPicturesAndATemplateInTableOrder) {
    engine::testing::Harness h(game::testing::GameOptions());
    ASSERT_GE(BallSkins::Count(), 24);
    EXPECT_EQ(BallSkins::All()[0].costType, CostType::Default) << "skin 0 is everyone's";
    std::set<std::string> names;
    std::map<CostType, int> byCurrency;
    for (int i = 0; i < BallSkins::Count(); ++i) {
        const game::BallSkin& s = BallSkins::All()[static_cast<size_t>(i)];
        EXPECT_TRUE(names.insert(s.ballName).second) << "pictures are found by name: " << s.ballName;
        // A missing currency counts as zero, since operator[] creates the entry, so the minimums
        // below fail cleanly instead of throwing.
        ++byCurrency[s.costType];
        if (s.costType == CostType::Coin || s.costType == CostType::Gem) {
            EXPECT_GT(s.cost, 0) << s.ballName;
        }
        ASSERT_TRUE(engine::Assets::Sprite(BallSkins::SpriteName(i))) << s.ballName;
        ASSERT_TRUE(engine::Assets::Sprite(BallSkins::PlaySpriteName(i))) << s.ballName;

        const engine::Template* t = engine::Assets::Template(BallSkins::TemplatePath(i));
        ASSERT_NE(t, nullptr) << i;
        engine::GameObject* ball = engine::CreateFromTemplate(*t);
        auto* picture = ball->Get<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        // Catches a template list out of step with the table: if template 7 carried skin 8's
        // picture, both would exist but this comparison would fail.
        EXPECT_EQ(picture->sprite, engine::Assets::Sprite(BallSkins::PlaySpriteName(i))) << s.ballName;
        // Works both ways: a trail skin without the component fails, and so does a plain skin that
        // has one.
        EXPECT_EQ(ball->Get<game::BallTrail>() != nullptr, s.trail) << s.ballName;
        engine::Destroy(ball);
    }
    EXPECT_GE(byCurrency[CostType::Coin], 8);
    EXPECT_GE(byCurrency[CostType::Gem], 4);
    EXPECT_GE(byCurrency[CostType::Ads], 4);
    // Coin skins climb: the first within a few runs' pay, the dearest far beyond.
    int cheapest = 1 << 30, dearest = 0;
    for (const auto& s : BallSkins::All())
        if (s.costType == CostType::Coin) cheapest = std::min(cheapest, s.cost), dearest = std::max(dearest, s.cost);
    EXPECT_LE(cheapest, 100);
    // With a cheapest skin of 50 coins, the dearest must cost at least 5000.
    EXPECT_GE(dearest, 100 * cheapest);
}

namespace {

// Only warnings that mention a ball count, so unrelated ones do not fail the cases that expect
// silence.
bool SkinWarning(engine::testing::Harness& h) {
    for (const auto& l : h.Log())
        if (l.level == engine::LogLevel::Warning &&
            (l.text.find("ball") != std::string::npos || l.text.find("Ball") != std::string::npos))
            return true;
    return false;
}

}  // namespace

TEST(BallSkinTable, BadStoredValuesFallBackToTheDefaultWithAWarning) {
    struct Case {
        const char* what;
        int select;
        int ballKey;   // stored under "ball 5"; -100: nothing stored
        int adsKey;    // stored under "ball ads 4"; -100: nothing stored
        int equipped;  // what the launcher fires
        bool owned5;
        int ads4;
        const char* warning;  // empty: none
    };
    // Each row bends one rule. Select 999 with "ball 5" at 1 loses only the equipped skin and
    // keeps skin 5 owned, whereas a flag of 7 reads as not owned and so also sends the launcher
    // back to 0. Advert counts of 0 and 40 both read as 3, while 2 is kept.
    const Case cases[] = {
        {"fresh install", 0, -100, -100, 0, false, 3, ""},
        {"owned and equipped", 5, 1, -100, 5, true, 3, ""},
        {"beyond the table", 999, 1, -100, 0, true, 3, "Ball skin 999 is not available"},
        {"negative", -1, -100, -100, 0, false, 3, "Ball skin -1 is not available"},
        {"equipped but never bought", 5, -100, -100, 0, false, 3, "Ball skin 5 is not available (not owned)"},
        {"ownership flag out of range", 5, 7, -100, 0, false, 3, "\"ball 5\" is 7"},
        {"negative ownership flag", 0, -1, -100, 0, false, 3, "\"ball 5\" is -1"},
        {"advert count of zero", 0, -100, 0, 0, false, 3, "\"ball ads 4\" is 0"},
        {"advert count too high", 0, -100, 40, 0, false, 3, "\"ball ads 4\" is 40"},
        {"advert count in range", 0, -100, 2, 0, false, 2, ""},
    };
    for (const Case& c : cases) {
        // A new harness per case keeps one row's stored keys and log lines out of the next.
        engine::testing::Harness h(game::testing::GameOptions());
        GameData::SetSelectBallNum(c.select);
        // Written by raw key so that an out-of-range value reaches storage exactly as given.
        if (c.ballKey != -100) game::PlayerStore().SetInt("ball 5", c.ballKey);
        if (c.adsKey != -100) game::PlayerStore().SetInt("ball ads 4", c.adsKey);
        EXPECT_EQ(BallSkins::Equipped(), c.equipped) << c.what;
        EXPECT_EQ(GameData::BallUnlock(5), c.owned5) << c.what;
        EXPECT_EQ(GameData::BallAds(4), c.ads4) << c.what;
        // The log is read after the three lookups above, because reading a bad value is what
        // brings out its warning.
        if (*c.warning) EXPECT_TRUE(h.Logged(c.warning)) << c.what;
        else EXPECT_FALSE(SkinWarning(h)) << c.what;
        // The fallback applies on reading and is not written back: a stored 999 is still 999 after
        // the launcher has chosen 0.
        EXPECT_EQ(GameData::SelectBallNum(), c.select) << "the stored choice is left alone: " << c.what;
    }
}

TEST(BallSkinTable, TheEquippedSkinIsWhatFliesWithItsTrail) {
    engine::testing::Harness h(play_test::PlayOptions({.scene = "", .windowW = 540, .windowH = 960}));
    int trailSkin = -1;
    for (int i = 1; i < BallSkins::Count() && trailSkin < 0; ++i)
        if (BallSkins::All()[static_cast<size_t>(i)].trail) trailSkin = i;
    ASSERT_GT(trailSkin, 0);
    // Ownership is needed as well as the choice, since a skin that is equipped but not owned falls
    // back to skin 0. Both are stored before the play scene loads.
    GameData::SetBallUnlock(trailSkin);
    GameData::SetSelectBallNum(trailSkin);
    ASSERT_TRUE(h.LoadScene(game::Data::scene_play));
    ASSERT_TRUE(h.RunUntil([] { return game::CtrGame::instance() && !game::CtrGame::instance()->IsLock(); }, 30));
    game::Player* player = game::Player::instance();
    EXPECT_EQ(player->selectBall, player->balls[static_cast<size_t>(trailSkin)]);
    auto* marker = player->center->Get<engine::SpriteRenderer>();
    EXPECT_EQ(marker->sprite, engine::Assets::Sprite(BallSkins::PlaySpriteName(trailSkin)));

    player->guideLine->transform()->SetRotation(25);
    player->ShotBall();
    h.Frames(12);
    // Must stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(player->activeBall.empty());
    game::Ball* ball = player->activeBall.front().Get();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->spriteBall->sprite, engine::Assets::Sprite(BallSkins::PlaySpriteName(trailSkin)));
    auto* trail = ball->Get<game::BallTrail>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->pointCount(), game::BallTrail::kPoints);
    auto* line = ball->Get<engine::LineRenderer>();
    // The trail runs back from the ball along its path, not from the launch point.
    EXPECT_NEAR(line->GetPosition(0).x, ball->transform()->position().x, 1e-4f);
    // The two bounds work together: the upper one fails if the tail stays behind at the launch
    // point, the lower one if all the points sit on top of the ball.
    EXPECT_LT(line->Length(), 2.5f);
    EXPECT_GT(line->Length(), 0.3f);
}
