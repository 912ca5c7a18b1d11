// Balls in the real field: constant speed, never through a brick or a wall, never level
// for good, and every pickup they cross collected once, even between two physics steps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

namespace {

// A lone pickup at `x` in row position 3, every other item gone.
BlockBall* LonePickup(Play& p, float x) {
    p.ClearField();
    BlockGroup* row = p.SpawnRow(3, 5);
    for (BlockBase* b : Play::Items(row, false)) Play::Remove(b);
    BlockBall* pickup = Play::Pickup(row);
    engine::Vec3 at = pickup->transform()->position();
    pickup->transform()->SetPosition({x, at.y, 0});
    return pickup;
}

}  // namespace

TEST(PlayBallPhysics, ABallCrossingAPickupAnywhereWithinItsReachCollectsItOnce) {
    const float reach = PlayLayout::kPickupRadius + PlayLayout::kBallRadius;
    struct Case {
        float offset;
        bool collects;
    };
    // Near the edge the chord through the sensor is shorter than one step's travel, so
    // the two shapes may never overlap at the end of a step: only the swept test sees it.
    const Case cases[] = {{0, true},         {0.2f, true},          {-0.3f, true},          {reach - 0.03f, true},
                          {reach - 0.01f, true}, {-(reach - 0.005f), true}, {reach + 0.02f, false}, {-0.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Play p;
        ASSERT_TRUE(p.WaitOpen());
        const float x = 0.5f;
        BlockBall* pickup = LonePickup(p, x);
        p.player()->SetNextPositionX(x + c.offset);
        p.h.Frames(1);
        p.Fire(0);  // straight up through the pickup's row, and down again
        ASSERT_TRUE(p.WaitVolleyOver(5));
        EXPECT_EQ(p.player()->addBallBlock.size(), c.collects ? 1u : 0u);
        EXPECT_EQ(p.Count("pickup"), c.collects ? 1 : 0);
        EXPECT_EQ(pickup->isDestory || !pickup->Collectable(), c.collects);
    }
}

TEST(PlayBallPhysics, BallsKeepTheirSpeedAndNeverPassThroughBricksOrWalls) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    p.game()->turnCount = 400;
    std::vector<BlockBase*> bricks;
    // Five full rows: four volleys step them down to the last row before the bottom line.
    for (int pos = 0; pos < 5; ++pos)
        for (BlockBase* b : Play::Items(p.SpawnRow(pos, 1000000), false)) bricks.push_back(b);
    p.h.Seconds(0.3);  // settled into their rows
    const float r = PlayLayout::kBallRadius, half = PlayLayout::kBrickSize * 0.5f;
    const float speed = PlayLayout::kBallSpeed;
    int samples = 0;
    for (float angle : {62.f, -17.f, 82.f, -83.f}) {
        SCOPED_TRACE(angle);
        ASSERT_TRUE(p.WaitOpen(10));
        p.player()->ballMaxCount = 40;
    p.player()->SetBallCount(40);
        p.Fire(angle);
        const double end = engine::Time::now() + 5;
        while (engine::Time::now() < end && !p.player()->activeBall.empty()) {
            p.h.Frames(1);
            for (auto& ref : p.player()->activeBall) {
                Ball* ball = ref.Get();
                if (!ball || !ball->circle->enabled() || !ball->isDestoryOn) continue;
                const engine::Vec2 at = ball->transform()->position().xy();
                const engine::Vec2 v = ball->rb->velocity();
                ++samples;
                ASSERT_LE(std::fabs(at.x), PlayLayout::kHalfWidth - r + 0.02f) << "through a side wall";
                ASSERT_LE(at.y, PlayLayout::kTop - r + 0.02f) << "through the ceiling";
                ASSERT_NEAR(v.Length(), speed, speed * 0.01f);
                ASSERT_GE(std::fabs(v.y) / v.Length(), PlayLayout::kMinVerticalFraction - 1e-3f) << "flying level";
                for (BlockBase* b : bricks) {
                    const engine::Vec2 c = b->transform()->position().xy();
                    ASSERT_FALSE(std::fabs(at.x - c.x) < half && std::fabs(at.y - c.y) < half)
                        << "inside a brick at " << at.x << ", " << at.y;
                }
            }
        }
        if (!p.player()->activeBall.empty()) p.ui()->Click_ReturnBall();
    }
    EXPECT_GT(samples, 5000);
}

TEST(PlayBallPhysics, AFullVolleyInAFieldOfBricksComesHome) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    for (int i = 0; i < 6; ++i) {
        p.game()->NextTurn();
        ASSERT_TRUE(p.WaitOpen(3));
    }
    p.player()->ballMaxCount = 30;
    p.player()->SetBallCount(30);
    p.Fire(70);
    ASSERT_TRUE(p.WaitVolleyOver(40)) << "some ball never came down";
    EXPECT_GT(p.Count("break"), 0);
}
