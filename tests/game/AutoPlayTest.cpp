// The planning bot: its forward model against the real ball in the real field, and its
// choices on small fields where the right shot is plain, played through the real input.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/physics/CircleShape.h"
#include "game/GameSetup.h"
#include "game/bot/AutoPlanner.h"
#include "game/bot/AutoPlay.h"
#include "game/bot/VolleyModel.h"
#include "game/play/ui/ButtonRocket.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;
using L = PlayLayout;

namespace {

struct Brick {
    int col, health;
};

// One row at row position `pos` holding exactly these bricks, and its pickup in column
// `pickupCol` (or none when it is -1).
void LayRow(Play& p, int pos, const std::vector<Brick>& bricks, int pickupCol = -1) {
    const int turn = p.game()->turnCount;
    p.game()->turnCount = 400;  // a full row to pick from
    BlockGroup* row = p.SpawnRow(pos, 1);
    p.game()->turnCount = turn;
    std::vector<BlockBase*> items = Play::Items(row, false);
    ASSERT_GE(items.size(), bricks.size());
    const float y = L::RowY(pos);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i >= bricks.size()) {
            Play::Remove(items[i]);
            continue;
        }
        items[i]->transform()->SetPosition({L::ColumnX(bricks[i].col), y + L::kSpawnLift, 0});
        items[i]->blockHealth = bricks[i].health;
    }
    BlockBase* pickup = Play::Pickup(row);
    if (pickupCol < 0) Play::Remove(pickup);
    else pickup->transform()->SetPosition({L::ColumnX(pickupCol), y, 0});
}

// Distance from `q` to the polyline through `path`.
float DistanceToPath(engine::Vec2 q, const std::vector<VolleyModel::PathPoint>& path) {
    float best = 1e9f;
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 a = path[i - 1].at, b = path[i].at, ab = b - a;
        const float len2 = ab.SqrLength();
        const float t = len2 > 0 ? std::clamp(engine::Vec2::Dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
        best = std::min(best, engine::Vec2::Distance(q, a + ab * t));
    }
    return best;
}

}  // namespace

// One ball through walls and bricks that never break: every position the physics gives
// it lies on the model's path, and it comes down where the model says. (The cases keep
// clear of grazing a brick's corner, where the physics' discrete steps may miss a touch
// that the exact model sees.)
TEST(AutoPlayModel, OneBallFollowsThePredictedPathOffWallsAndBricks) {
    struct Case {
        const char* name;
        float launchX, angle;
        std::vector<std::pair<int, Brick>> bricks;  // row position, brick
    };
    const int strong = 1000000;
    const std::vector<Case> cases = {
        {"walls only, to the left", 0.f, 35.f, {}},
        {"walls only, flat to the right", 1.2f, -76.f, {}},
        {"a brick straight above", 0.f, 0.f, {{4, {3, strong}}}},
        {"a brick's side after a wall", -1.f, 50.f, {{5, {0, strong}}, {2, {1, strong}}}},
        {"a brick's underside, straight back down", 0.3f, -10.f, {{3, {4, strong}}, {1, {2, strong}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        ASSERT_TRUE(p.WaitOpen());
        p.ClearField();
        for (auto& [pos, brick] : c.bricks) LayRow(p, pos, {brick});
        p.player()->SetNextPositionX(c.launchX);
        p.h.Seconds(0.3);  // the bricks settle into their rows
        const VolleyModel::Field field = AutoPlay::Snapshot();
        ASSERT_EQ(field.items.size(), c.bricks.size());
        const auto path = VolleyModel::Path(field, c.angle, 40);
        ASSERT_TRUE(path.size() >= 3);

        p.Fire(c.angle);
        float worst = 0;
        int samples = 0, brickHits = 0;
        for (auto& pt : path) brickHits += pt.item >= 0;
        while (!p.player()->activeBall.empty() && samples < 600) {
            p.h.Frames(1);
            for (auto& ref : p.player()->activeBall) {
                Ball* ball = ref.Get();
                if (!ball || !ball->circle->enabled()) continue;
                // Below the launcher line the physics notices the landing a step late.
                const engine::Vec2 at = ball->transform()->position().xy();
                if (at.y >= L::kLauncherY) worst = std::max(worst, DistanceToPath(at, path));
                ++samples;
            }
        }
        EXPECT_GT(samples, 20);
        EXPECT_LT(worst, 0.08f) << "the ball left the predicted path";
        // Within one physics step's travel of where the path crosses the line.
        EXPECT_NEAR(p.player()->nextPosition.x, path.back().at.x, 0.3f) << "landed elsewhere";
        if (!c.bricks.empty()) {
            EXPECT_GT(brickHits, 0) << "the case meant a brick to be hit";
        }
    }
}

// The volley model on its own: a train of balls wears a brick down and the rest of the
// train flies through the gap; what it collects and breaks is counted once.
TEST(AutoPlayModel, AVolleyBreaksWhatItsBallsCanAndCollectsPickupsOnce) {
    VolleyModel::Field field;
    field.launchX = 0;
    // A brick of 5 straight above, a pickup behind it near the ceiling.
    field.items.push_back({{0, L::RowY(4)}, 4, 5, false});
    field.items.push_back({{0, L::RowY(1)}, 1, 0, true});
    struct Case {
        int balls;
        bool breaks, collects;
    };
    for (const Case& c : {Case{3, false, false}, Case{5, true, false}, Case{12, true, true}}) {
        SCOPED_TRACE(c.balls);
        field.balls = c.balls;
        const auto out = VolleyModel::Run(field, 0, {});
        EXPECT_EQ(out.health[0] == 0, c.breaks);
        EXPECT_EQ(out.bricksBroken, c.breaks ? 1 : 0);
        EXPECT_EQ(out.pickups, c.collects ? 1 : 0);
        EXPECT_EQ(out.hits, std::min(c.balls, 5));
        EXPECT_TRUE(out.landed);
    }
}

// Small fields where the right move is plain, each played by the bot through the aim
// area (and the rocket's buttons): after its one shot the field shows it chose right.
TEST(AutoPlayChoice, OnSmallFieldsTheBotMakesThePlainMove) {
    enum class Expect { BrickBroken, PickupTaken, RocketLane2 };
    struct Case {
        const char* name;
        float launchX;
        std::vector<std::pair<int, Brick>> bricks;
        int pickupRow, pickupCol;
        bool rocketReady;
        Expect expect;
    };
    const std::vector<Case> cases = {
        {"a weak brick about to reach the bottom, far left", L::ColumnX(6), {{7, {0, 1}}, {2, {5, 50}}}, -1, -1,
         false, Expect::BrickBroken},
        {"the same, far right", L::ColumnX(0), {{7, {6, 1}}, {2, {1, 50}}}, -1, -1, false, Expect::BrickBroken},
        {"a lone pickup off to one side", L::ColumnX(1), {{1, {3, 50}}}, 4, 5, false, Expect::PickupTaken},
        {"a strong wall low on the right, rocket ready", L::ColumnX(3),
         {{7, {5, 500}}, {6, {5, 500}}, {5, {6, 500}}, {1, {0, 500}}}, -1, -1, true, Expect::RocketLane2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p({.extra = {{"autoplay", "1"}}});
        p.h.Seconds(0.1);  // the first row is in; input opens at about 0.5 s
        ASSERT_TRUE(p.game()->IsLock());
        p.ClearField();
        for (auto& [pos, brick] : c.bricks) LayRow(p, pos, {brick});
        if (c.pickupRow >= 0) LayRow(p, c.pickupRow, {}, c.pickupCol);
        p.player()->SetNextPositionX(c.launchX);
        p.player()->ballMaxCount = 3;
    p.player()->SetBallCount(3);
        ButtonRocket* rocket = p.ui()->_ButtonRocket.Get();
        ASSERT_NE(rocket, nullptr);
        if (c.rocketReady) rocket->Reload();
        ASSERT_TRUE(p.h.RunUntil([&] { return p.Count("shot") > 0; }, 10)) << "the bot never shot";
        ASSERT_TRUE(p.WaitVolleyOver(30));
        switch (c.expect) {
            case Expect::BrickBroken: EXPECT_GE(p.Count("break"), 1); break;
            case Expect::PickupTaken: EXPECT_EQ(p.Count("pickup"), 1); break;
            case Expect::RocketLane2: {
                ASSERT_EQ(p.Count("rocket"), 1);
                const auto* fired = engine::Trace::Last("rocket");
                ASSERT_NE(fired, nullptr);
                EXPECT_EQ((*fired)["area"], 2);
                break;
            }
        }
    }
}

// Once no brick is left to hit, the bot calls the rest of the volley back.
TEST(AutoPlayChoice, CallsTheBallsBackWhenNothingIsLeftToHit) {
    Play p({.extra = {{"autoplay", "1"}}});
    p.h.Seconds(0.1);
    p.ClearField();
    LayRow(p, 6, {{3, 1}}, 0);  // one weak brick, and a pickup that keeps it from an all clear
    p.player()->SetNextPositionX(L::ColumnX(3));
    p.player()->ballMaxCount = 20;
    p.player()->SetBallCount(20);
    ASSERT_TRUE(p.h.RunUntil([&] { return p.Count("volley") > 0; }, 15));
    const auto* volley = engine::Trace::Last("volley");
    ASSERT_NE(volley, nullptr);
    EXPECT_EQ((*volley)["recalled"], true);
    EXPECT_GE(p.Count("break"), 1);
}

// --autoplay alone picks the planning bot; a value may only be given inline.
TEST(AutoPlayOption, TakesAnOptionalInlineChoiceOfBot) {
    game::Setup();
    struct Case {
        std::vector<const char*> args;
        int code;
        const char* value;  // what the option holds when parsed
    };
    const Case cases[] = {
        {{"--autoplay"}, 0, "plan"},
        {{"--autoplay=simple"}, 0, "simple"},
        {{"--autoplay=plan", "--autoplay-turns", "40"}, 0, "plan"},
        {{"--autoplay=clever"}, 2, nullptr},
        {{"--autoplay", "simple"}, 2, nullptr},
        {{"--autoplay", "--autoplay-turns", "0"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"volley"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        engine::AppConfig cfg;
        std::string err;
        EXPECT_EQ(engine::CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), cfg, err), c.code) << err;
        if (c.value) {
            EXPECT_EQ(cfg.Get("autoplay"), c.value);
        }
    }
    EXPECT_NE(engine::CommandLine::Usage().find("--autoplay[=BOT]"), std::string::npos);
}
