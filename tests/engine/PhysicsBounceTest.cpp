// Balls in a closed box of static walls: constant speed through many bounces, no escape
// at shallow angles or high speed, and what the bounce material alone does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "PhysicsTestKit.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kHalfW = 3, kHalfH = 4;

struct BounceCase {
    const char* name;
    float angle;   // degrees from +x
    float speed;
    float radius;
    float wallThickness;
};

struct Flight {
    float minSpeed = 1e9f, maxSpeed = 0;
    float worstOutside = -1e9f;  // how far the centre got past where it must turn (<= 0 is inside)
    std::map<std::string, int> wallHits;
    float minVerticalFraction = 1;
    float minHorizontalFraction = 1;
};

// Launches one ball with an impulse and flies it for `seconds` of game time.
Flight Fly(const BounceCase& c, bool constantSpeed, double seconds,
           PhysicsMaterial ballMaterial = PhysicsMaterial::Bounce(),
           PhysicsMaterial wallMaterial = PhysicsMaterial::Bounce(), Vec2 start = {0.3f, -1.1f}) {
    engine::testing::Harness h;
    Body* body = nullptr;
    Recorder* rec = nullptr;
    Scenes::Register("test/physics/bounce", [&] {
        Walls(kHalfW, kHalfH, c.wallThickness);
        for (const char* w : {"WallL", "WallR", "WallB", "WallT"})
            World::Instance().FindObject(w)->Get<BoxShape>()->SetMaterial(wallMaterial);
        GameObject* ball = Ball("Ball", start, c.radius);
        ball->Get<CircleShape>()->SetMaterial(ballMaterial);
        body = ball->Get<Body>();
        rec = ball->Add<Recorder>();
    });
    EXPECT_TRUE(h.LoadScene("test/physics/bounce"));
    if (constantSpeed) body->SetConstantSpeed(c.speed);
    body->ApplyImpulse(Dir(c.angle) * (c.speed * body->mass()));
    EXPECT_NEAR(body->velocity().Length(), c.speed, 1e-4f) << "impulse / mass";

    Flight f;
    Transform* t = body->transform();
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        h.Frames(1);
        Vec2 v = body->velocity();
        float s = v.Length();
        f.minSpeed = std::min(f.minSpeed, s);
        f.maxSpeed = std::max(f.maxSpeed, s);
        if (s > 0 && Time::now() > Time::fixedStep) {  // from the first step on
            f.minVerticalFraction = std::min(f.minVerticalFraction, std::fabs(v.y) / s);
            f.minHorizontalFraction = std::min(f.minHorizontalFraction, std::fabs(v.x) / s);
        }
        Vec3 p = t->position();
        f.worstOutside = std::max({f.worstOutside, std::fabs(p.x) - (kHalfW - c.radius),
                                   std::fabs(p.y) - (kHalfH - c.radius)});
    }
    for (auto& hit : rec->hits)
        if (hit.kind == Kind::Collision) ++f.wallHits[hit.otherName];
    return f;
}

class BallBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BallBounce, KeepsItsSpeedAndStaysInTheBoxForAMinute) {
    const BounceCase& c = GetParam();
    Flight f = Fly(c, /*constantSpeed=*/true, 60.0);
    EXPECT_GE(f.minSpeed, c.speed * 0.99f);
    EXPECT_LE(f.maxSpeed, c.speed * 1.01f);
    // Box2D stops a ball a little inside the turning line, never more than a slop beyond it.
    EXPECT_LE(f.worstOutside, 0.02f) << "the ball got past a wall";
    // It bounces off all four walls, so a shallow launch is not stuck between the sides.
    for (const char* w : {"WallL", "WallR", "WallB", "WallT"}) EXPECT_GE(f.wallHits[w], 1) << w;
    EXPECT_GE(f.minVerticalFraction, 0.05f - 1e-4f) << "a level direction was not nudged";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, BallBounce,
    ::testing::Values(BounceCase{"Steep", 37, 10, 0.1f, 0.5f}, BounceCase{"TwoDegrees", 2, 10, 0.1f, 0.5f},
                      BounceCase{"FiveDegrees", 5, 10, 0.1f, 0.5f},
                      BounceCase{"NearVertical", 89, 10, 0.1f, 0.5f},
                      BounceCase{"FastSmallTwoDegrees", 2, 30, 0.05f, 0.1f},
                      BounceCase{"FastSmallFiveDegrees", 185, 30, 0.05f, 0.1f},
                      BounceCase{"FastSmallSteep", 61, 30, 0.05f, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the speed hold, restitution 1 and no friction alone keep a single ball's speed
// through its bounces (one contact at a time).
TEST(PhysicsBounce, BounceMaterialAloneLosesNoSpeed) {
    Flight f = Fly({"Plain", 37, 10, 0.1f, 0.5f}, /*constantSpeed=*/false, 20.0);
    EXPECT_GE(f.minSpeed, 10 * 0.99f);
    EXPECT_LE(f.maxSpeed, 10 * 1.01f);
    EXPECT_GE(f.wallHits["WallT"] + f.wallHits["WallB"], 10);
}

// A grazing hit (88 degrees: 0.35 m/s into a side wall) is below Box2D's default
// restitution threshold of 1 m/s: with it the ball loses its sideways motion and slides up
// the wall. Contacts take the lower threshold of the two shapes, so the bounce material on
// the ball alone keeps it bouncing off walls that kept the default.
TEST(PhysicsBounce, GrazingBounceNeedsTheLowThreshold) {
    PhysicsMaterial plain = PhysicsMaterial::Bounce();
    plain.restitutionThreshold = 1.0f;
    const BounceCase c{"Grazing", 88, 10, 0.1f, 0.5f};
    Flight slid = Fly(c, /*constantSpeed=*/false, 3.0, plain, plain, {2.5f, -3.5f});
    Flight bounced = Fly(c, /*constantSpeed=*/false, 3.0, PhysicsMaterial::Bounce(), plain, {2.5f, -3.5f});
    ASSERT_GE(slid.wallHits["WallR"], 1);
    ASSERT_GE(bounced.wallHits["WallR"], 1);
    EXPECT_LT(slid.minHorizontalFraction, 0.001f);
    EXPECT_GT(bounced.minHorizontalFraction, 0.03f);
}

}  // namespace

TEST(PhysicsSpeedHold, RescalesAndTurnsNearLevelDirectionsOffLevel) {
    struct Case { engine::Vec2 v; engine::Vec2 expected; };
    const float h = std::sqrt(1.f - 0.05f * 0.05f);
    const Case cases[] = {
        {{3, 4}, {6, 8}},                  // steep enough: only rescaled to 10
        {{10, 0.1f}, {10 * h, 0.5f}},      // nearly level, rising: lifted to 5 % up
        {{-10, -0.1f}, {-10 * h, -0.5f}},  // nearly level, falling left: 5 % down
        {{10, 0}, {10 * h, -0.5f}},        // exactly level goes down
        {{0, 0}, {0, 0}},                  // at rest stays at rest
    };
    for (const auto& c : cases) {
        engine::Vec2 got = engine::Body::HeldVelocity(c.v, 10, 0.05f);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.v.x << "," << c.v.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4) << c.v.x << "," << c.v.y;
    }
}
