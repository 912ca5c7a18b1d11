// Contact delivery: solid collisions to every component of both objects, trigger
// enter / stay / exit, layers that pass through each other, colliders switched off or
// destroyed from inside a handler, and bodies of inactive objects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "PhysicsTestKit.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

// --- solid collisions -------------------------------------------------------------

TEST(PhysicsContacts, CollisionReachesEveryComponentOfBothObjects) {
    engine::testing::Harness h;
    Recorder *ballRec = nullptr, *brickA = nullptr, *brickB = nullptr;
    Body* body = nullptr;
    Collider *ballShape = nullptr, *brickShape = nullptr;
    Scenes::Register("test/physics/collision", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        GameObject* ball = Ball("Ball", {-2, 0.2f}, 0.1f);
        body = ball->Get<Body>();
        ballShape = ball->Get<CircleShape>();
        ballRec = ball->Add<Recorder>();
        GameObject* brick = Box("Brick", {1, 0}, {1, 1});
        brickShape = brick->Get<BoxShape>();
        brickA = brick->Add<Recorder>();
        brickB = brick->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/collision"));
    body->SetVelocity({5, 0});
    h.Seconds(1.0);

    ASSERT_EQ(ballRec->Count(Kind::Collision), 1);
    ASSERT_EQ(brickA->Count(Kind::Collision), 1);
    ASSERT_EQ(brickB->Count(Kind::Collision), 1);
    const Collision& seenByBall = ballRec->hits[0].collision;
    const Collision& seenByBrick = brickA->hits[0].collision;
    EXPECT_EQ(seenByBall.other, brickShape);
    EXPECT_EQ(seenByBrick.other, ballShape);
    EXPECT_EQ(brickB->hits[0].collision.other, ballShape);
    // The contact is on the brick's left face, at the ball's height.
    EXPECT_NEAR(seenByBall.point.x, 0.5f, 0.02f);
    EXPECT_NEAR(seenByBall.point.y, 0.2f, 0.02f);
    // Normals point from the other collider towards the receiver.
    EXPECT_NEAR(seenByBall.normal.x, -1, 1e-4f);
    EXPECT_NEAR(seenByBrick.normal.x, 1, 1e-4f);
    EXPECT_NEAR(seenByBall.relativeVelocity.x, 5, 1e-3f);
    EXPECT_NEAR(seenByBrick.relativeVelocity.x, -5, 1e-3f);
    // Bounced back without loss; the transform follows the body.
    EXPECT_NEAR(body->velocity().x, -5, 1e-3f);
    EXPECT_LT(body->transform()->position().x, -1.0f);
    EXPECT_FLOAT_EQ(body->transform()->position().x, body->b2()->GetPosition().x);
}

// A brick destroyed by the hit: both sides still hear about that hit, nothing after it.
TEST(PhysicsContacts, DestroyingTheOtherInAHandlerKeepsThatHitWhole) {
    engine::testing::Harness h;
    int brickHits = 0;  // kept here: the brick is freed at the end of the frame
    Recorder* ballRec = nullptr;
    Body* body = nullptr;
    Scenes::Register("test/physics/destroy-on-hit", [&] {
        GameObject* ball = Ball("Ball", {-2, 0}, 0.1f);
        body = ball->Get<Body>();
        ballRec = ball->Add<Recorder>();
        GameObject* brick = Box("Brick", {1, 0}, {1, 1});
        brick->Add<Recorder>()->react = [&, brick](Kind, Collider*) {
            ++brickHits;
            Destroy(brick);
        };
        Box("Back", {-4, 0}, {0.5f, 4});
    });
    ASSERT_TRUE(h.LoadScene("test/physics/destroy-on-hit"));
    body->SetVelocity({6, 0});
    h.Seconds(3.0);
    EXPECT_EQ(brickHits, 1);
    EXPECT_EQ(ballRec->Count(Kind::Collision, "Brick"), 1) << "the ball hears the hit that broke the brick";
    EXPECT_EQ(ballRec->Count(Kind::Collision, "Back"), 1);
    // With the brick gone the ball flies on through where it stood.
    EXPECT_EQ(ballRec->Count(Kind::Collision), 2);
    EXPECT_GT(body->transform()->position().x, 2.0f);
}

// --- layers -----------------------------------------------------------------------

struct LayerCase {
    const char* name;
    const char* layerA;
    const char* layerB;
    bool collideWhenBuilt;
    bool collideAfterChange;  // the matrix is changed once the balls are in the world
    bool expectBounce;
    float startX;  // the balls start at -startX and +startX
};

class PhysicsLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PhysicsLayers, BallsCollideOnlyWhereTheMatrixSays) {
    const LayerCase& c = GetParam();
    int a = Layers::Add(c.layerA), b = Layers::Add(c.layerB);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    Layers::SetCollides(a, b, c.collideWhenBuilt);
    engine::testing::Harness h;
    Body *left = nullptr, *right = nullptr;
    Recorder* rec = nullptr;
    Scenes::Register("test/physics/layers", [&] {
        GameObject* l = Ball("Left", {-c.startX, 0}, 0.2f, a);
        GameObject* r = Ball("Right", {c.startX, 0.05f}, 0.2f, b);
        left = l->Get<Body>();
        right = r->Get<Body>();
        rec = l->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/layers"));
    h.Frames(2);  // both shapes are in the world with the first matrix
    Layers::SetCollides(a, b, c.collideAfterChange);
    left->SetVelocity({4, 0});
    right->SetVelocity({-4, 0});
    h.Seconds(1.5);
    float lx = left->transform()->position().x, rx = right->transform()->position().x;
    if (c.expectBounce) {
        EXPECT_LT(lx, rx);
        EXPECT_LT(left->velocity().x, 0);
        EXPECT_EQ(rec->Count(Kind::Collision, "Right"), 1);
    } else {
        EXPECT_GT(lx, rx) << "they passed through each other";
        EXPECT_NEAR(left->velocity().x, 4, 1e-4f);
        EXPECT_NEAR(right->velocity().x, -4, 1e-4f);
        EXPECT_EQ(rec->Count(Kind::Collision), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLayers,
    ::testing::Values(LayerCase{"SameLayerOff", "TestBall", "TestBall", false, false, false, 2},
                      LayerCase{"SameLayerOn", "TestSolid", "TestSolid", true, true, true, 2},
                      LayerCase{"TwoLayersOff", "TestA", "TestB", false, false, false, 2},
                      // Close enough that Box2D already holds their (not yet touching) pair.
                      LayerCase{"TurnedOffWhileLive", "TestLiveOff", "TestLiveOff", true, false, false, 0.25f},
                      LayerCase{"TurnedOnWhileLive", "TestLiveOn", "TestLiveOn", false, true, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsLayers, BallsThatIgnoreEachOtherStillHitWalls) {
    int ball = Layers::Add("TestBallWalls");
    Layers::SetCollides(ball, ball, false);
    engine::testing::Harness h;
    Body *a = nullptr, *b = nullptr;
    Scenes::Register("test/physics/layers-walls", [&] {
        Walls(2, 2, 0.3f);
        a = Ball("A", {-1, 0}, 0.1f, ball)->Get<Body>();
        b = Ball("B", {1, 0}, 0.1f, ball)->Get<Body>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/layers-walls"));
    a->SetVelocity({6, 0});
    b->SetVelocity({-6, 0});
    h.Seconds(2.0);
    for (Body* x : {a, b}) EXPECT_LT(std::fabs(x->transform()->position().x), 1.91f);
}

TEST(PhysicsLayers, NamesMasksAndBadInput) {
    EXPECT_EQ(Layers::Index("Default"), 0);
    int x = Layers::Add("TestMaskX"), y = Layers::Add("TestMaskY");
    Layers::SetCollides(x, y, true);  // the matrix is process-wide; start from the default
    EXPECT_EQ(Layers::Add("TestMaskX"), x) << "adding a name twice gives the same layer";
    EXPECT_EQ(Layers::Name(y), "TestMaskY");
    EXPECT_EQ(Layers::Mask({"TestMaskX", "TestMaskY"}), (1u << x) | (1u << y));
    engine::testing::Harness h;  // captures the log
    EXPECT_EQ(Layers::Mask({"TestMaskX", "NoSuchLayer"}), 1u << x);
    EXPECT_TRUE(h.Logged("NoSuchLayer"));
    EXPECT_EQ(Layers::Index("NoSuchLayer"), -1);
    Layers::SetCollides(x, 40, false);
    EXPECT_TRUE(h.Logged("out of range"));
    EXPECT_TRUE(Layers::Collides(x, y));
    Layers::SetCollides("TestMaskX", "TestMaskY", false);
    EXPECT_FALSE(Layers::Collides(y, x)) << "the matrix is symmetric";
    EXPECT_EQ(Layers::CollisionMask(x) & (1u << y), 0u);
}

// --- triggers -----------------------------------------------------------------------

struct TriggerCase {
    const char* name;
    bool circle;   // circle trigger, else a box
    float speed;
};

class PhysicsTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PhysicsTrigger, PassingBallGetsOneEnterAStayEveryStepAndOneExit) {
    const TriggerCase& c = GetParam();
    engine::testing::Harness h;
    Recorder *ballRec = nullptr, *zoneRec = nullptr;
    Body* body = nullptr;
    Collider *ballShape = nullptr, *zoneShape = nullptr;
    const float r = 0.1f, zoneW = 1.0f;
    Scenes::Register("test/physics/trigger", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        GameObject* ball = Ball("Ball", {-3, 0}, r);
        body = ball->Get<Body>();
        ballShape = ball->Get<CircleShape>();
        ballRec = ball->Add<Recorder>();
        GameObject* zone = GameObject::Create("Zone");
        if (c.circle) zoneShape = zone->Add<CircleShape>(zoneW / 2);
        else zoneShape = zone->Add<BoxShape>(Vec2{zoneW, 2});
        zoneShape->SetTrigger(true);
        zoneRec = zone->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/trigger"));
    body->SetVelocity({c.speed, 0});
    h.Seconds(6.0 / c.speed + 0.5);
    ASSERT_GT(body->transform()->position().x, 2.0f) << "the trigger must not stop the ball";
    EXPECT_NEAR(body->velocity().x, c.speed, 1e-4f);

    for (Recorder* rec : {ballRec, zoneRec}) {
        ASSERT_EQ(rec->Count(Kind::Enter), 1);
        ASSERT_EQ(rec->Count(Kind::Exit), 1);
        EXPECT_EQ(rec->Count(Kind::Collision), 0);
        long enter = rec->Steps(Kind::Enter)[0], exit = rec->Steps(Kind::Exit)[0];
        std::vector<long> stays = rec->Steps(Kind::Stay);
        // One stay in every step after the enter's and before the exit's, none elsewhere.
        ASSERT_EQ(static_cast<long>(stays.size()), exit - enter - 1);
        for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enter + 1 + static_cast<long>(i));
        // The overlap lasts as long as the ball takes to cross the zone and its own width.
        double expected = (zoneW + 2 * r) / c.speed / Time::fixedStep;
        EXPECT_NEAR(static_cast<double>(exit - enter), expected, 1.5);
    }
    EXPECT_EQ(ballRec->hits[0].other, zoneShape);
    EXPECT_EQ(zoneRec->hits[0].other, ballShape);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsTrigger,
                         ::testing::Values(TriggerCase{"Box", false, 5}, TriggerCase{"Circle", true, 5},
                                           TriggerCase{"BoxFast", false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a handler does to the trigger it was told about.
enum class Action { DisableCollider, DeactivateObject, DestroyObject };

struct SwitchOffCase {
    const char* name;
    Action action;
};

class PhysicsSwitchOff : public ::testing::TestWithParam<SwitchOffCase> {};

// Two balls reach a pickup in the same step; the pickup switches itself off when the
// first enter arrives. The second ball's enter, already buffered, is dropped; nobody gets
// a stay or an exit for the pickup afterwards.
TEST_P(PhysicsSwitchOff, SwitchedOffInItsEnterHandlerGetsNoFurtherContacts) {
    const SwitchOffCase& c = GetParam();
    engine::testing::Harness h;
    std::map<Kind, int> pickupCalls;  // kept here: the pickup itself may be destroyed
    Recorder *recA = nullptr, *recB = nullptr;
    Body *a = nullptr, *b = nullptr;
    Scenes::Register("test/physics/switch-off", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        GameObject* pickup = GameObject::Create("Pickup");
        auto* shape = pickup->Add<CircleShape>(0.4f);
        shape->SetTrigger(true);
        pickup->Add<Recorder>()->react = [&, pickup, shape](Kind k, Collider*) {
            ++pickupCalls[k];
            if (k != Kind::Enter) return;
            if (c.action == Action::DisableCollider) shape->SetEnabled(false);
            if (c.action == Action::DeactivateObject) pickup->SetActive(false);
            if (c.action == Action::DestroyObject) Destroy(pickup);
        };
        int layer = Layers::Add("TestSwitchBalls");
        Layers::SetCollides(layer, layer, false);
        GameObject* ga = Ball("BallA", {-2, 0.1f}, 0.1f, layer);
        GameObject* gb = Ball("BallB", {-2, -0.1f}, 0.1f, layer);
        a = ga->Get<Body>();
        b = gb->Get<Body>();
        recA = ga->Add<Recorder>();
        recB = gb->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/switch-off"));
    a->SetVelocity({5, 0});
    b->SetVelocity({5, 0});
    h.Seconds(1.5);
    EXPECT_EQ(pickupCalls[Kind::Enter], 1);
    EXPECT_EQ(pickupCalls[Kind::Stay], 0);
    EXPECT_EQ(pickupCalls[Kind::Exit], 0);
    EXPECT_EQ(recA->Count(Kind::Enter) + recB->Count(Kind::Enter), 1) << "the buffered second enter is dropped";
    for (Recorder* rec : {recA, recB}) {
        EXPECT_EQ(rec->Count(Kind::Stay), 0);
        EXPECT_EQ(rec->Count(Kind::Exit), 0);
    }
    EXPECT_GT(a->transform()->position().x, 2.0f);
    EXPECT_GT(b->transform()->position().x, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSwitchOff,
                         ::testing::Values(SwitchOffCase{"DisableCollider", Action::DisableCollider},
                                           SwitchOffCase{"DeactivateObject", Action::DeactivateObject},
                                           SwitchOffCase{"DestroyObject", Action::DestroyObject}),
                         [](const auto& info) { return std::string(info.param.name); });

// Switched off and on again while the ball is still inside: no exit in between; the
// overlap starts over with a fresh enter, then stays and one exit.
TEST(PhysicsTrigger, ReEnabledWhileOverlappingStartsAFreshOverlap) {
    engine::testing::Harness h;
    Recorder* zoneRec = nullptr;
    Collider* zone = nullptr;
    Body* body = nullptr;
    Scenes::Register("test/physics/re-enable", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        body = Ball("Ball", {-2, 0}, 0.1f)->Get<Body>();
        GameObject* z = GameObject::Create("Zone");
        zone = z->Add<BoxShape>(Vec2{2, 2});
        zone->SetTrigger(true);
        zoneRec = z->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/re-enable"));
    body->SetVelocity({2, 0});
    ASSERT_TRUE(h.RunUntil([&] { return zoneRec->Count(Kind::Stay) >= 3; }, 2.0));
    zone->SetEnabled(false);
    h.Frames(6);
    EXPECT_EQ(zoneRec->Count(Kind::Exit), 0);
    int staysBefore = zoneRec->Count(Kind::Stay);
    h.Frames(6);
    EXPECT_EQ(zoneRec->Count(Kind::Stay), staysBefore) << "a switched-off trigger gets no stays";
    zone->SetEnabled(true);
    h.Seconds(2.0);
    EXPECT_EQ(zoneRec->Count(Kind::Enter), 2);
    EXPECT_EQ(zoneRec->Count(Kind::Exit), 1);
    EXPECT_GT(zoneRec->Count(Kind::Stay), staysBefore);
}

// --- inactive objects ------------------------------------------------------------------

TEST(PhysicsBodies, InactiveObjectLeavesTheWorldAndComesBackAtRest) {
    engine::testing::Harness h;
    GameObject* ball = nullptr;
    Body* body = nullptr;
    Recorder* zoneRec = nullptr;
    Scenes::Register("test/physics/inactive", [&] {
        ball = Ball("Ball", {-3, 0}, 0.2f);
        body = ball->Get<Body>();
        GameObject* z = GameObject::Create("Zone");
        z->transform()->SetPosition({0, 0});
        z->Add<BoxShape>(Vec2{1, 1})->SetTrigger(true);
        zoneRec = z->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/inactive"));
    body->SetVelocity({3, 0});
    h.Seconds(0.3);
    ASSERT_TRUE(Physics::RayCast({-5, 0}, {1, 0}, 10).has_value());
    EXPECT_EQ(Physics::RayCast({-5, 0}, {1, 0}, 10)->collider->gameObject(), ball);

    ball->SetActive(false);
    // Put away inside the zone: no contact while inactive, and rays pass it.
    ball->transform()->SetPosition({0, 0});
    h.Seconds(0.5);
    EXPECT_EQ(zoneRec->hits.size(), 0u);
    auto hit = Physics::RayCast({-5, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject()->name(), "Zone");

    ball->transform()->SetPosition({0, 3});
    ball->SetActive(true);
    EXPECT_EQ(body->velocity(), Vec2(0, 0)) << "back at rest";
    h.Seconds(0.5);
    EXPECT_EQ(ball->transform()->position().xy(), Vec2(0, 3)) << "where its transform was put";
    EXPECT_EQ(zoneRec->hits.size(), 0u);
    hit = Physics::RayCast({0, 6}, {0, -1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject(), ball);
    EXPECT_NEAR(hit->point.y, 3.2f, 1e-4f);
}

// An impulse given while the object is still being built (before its body exists) and
// one given in the same frame as the collider's enable both use the collider's mass.
TEST(PhysicsBodies, ImpulseUsesTheMassOfCollidersJustEnabled) {
    engine::testing::Harness h;
    Body *early = nullptr, *late = nullptr;
    Scenes::Register("test/physics/impulse", [&] {
        GameObject* g = Ball("Early", {0, 0}, 0.5f);
        early = g->Get<Body>();
        early->ApplyImpulse({kPi * 0.25f * 2, 0});  // area pi r^2 at density 1: 2 m/s
    });
    ASSERT_TRUE(h.LoadScene("test/physics/impulse"));
    GameObject* g = GameObject::Create("Late");
    g->transform()->SetPosition({0, 3});
    late = g->Add<Body>();
    g->Add<CircleShape>(0.5f);
    late->ApplyImpulse({0, kPi * 0.25f * 3});
    EXPECT_NEAR(late->velocity().y, 3, 1e-4f);
    h.Frames(2);
    EXPECT_NEAR(early->velocity().x, 2, 1e-4f);
    late->SetMass(2);
    EXPECT_FLOAT_EQ(late->mass(), 2);
    late->ApplyImpulse({0, 2});
    EXPECT_NEAR(late->velocity().y, 4, 1e-4f);
}

// A transform moved by code is pushed to its body before the next step: a static brick
// moved into a ball's path is hit where it now stands.
TEST(PhysicsBodies, TransformMovedByCodeIsPushedToTheBody) {
    engine::testing::Harness h;
    GameObject* brick = nullptr;
    Body* body = nullptr;
    Recorder* rec = nullptr;
    Scenes::Register("test/physics/push", [&] {
        brick = Box("Brick", {0, 5}, {1, 1});
        GameObject* ball = Ball("Ball", {-3, 0}, 0.1f);
        body = ball->Get<Body>();
        rec = ball->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/physics/push"));
    h.Frames(2);
    brick->transform()->SetPosition({0, 0});
    body->SetVelocity({5, 0});
    h.Seconds(1.0);
    ASSERT_EQ(rec->Count(Kind::Collision, "Brick"), 1);
    EXPECT_NEAR(rec->hits[0].collision.point.x, -0.5f, 0.02f);
    EXPECT_LT(body->velocity().x, 0);
}

}  // namespace
