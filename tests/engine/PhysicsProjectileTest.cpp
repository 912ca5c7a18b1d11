// Projectile bodies: swept by the engine through static shapes and triggers. They must
// tell their objects what a Box2D ball would, bounce exactly, and never get out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include <box2d/box2d.h>

#include "PhysicsTestKit.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/ShapeGrid.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

// --- the same calls as a Box2D ball ------------------------------------------------------

// A box with a brick, a trigger strip and a round trigger; one ball flies for a while.
std::vector<Hit> FlyThroughCourse(bool projectile, float angle) {
    engine::testing::Harness h;
    Recorder* rec = nullptr;
    Body* body = nullptr;
    Scenes::Register("test/projectile/course", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        Walls(3, 4, 0.5f);
        Box("Brick", {0.7f, 2.2f}, {0.9f, 0.9f});
        Box("Strip", {0, -2.5f}, {6, 0.6f}, /*trigger=*/true);
        GameObject* ring = GameObject::Create("Ring");
        ring->transform()->SetPosition({-1.5f, 1});
        ring->Add<CircleShape>(0.4f)->SetTrigger(true);
        GameObject* ball = Ball("Ball", {0.2f, -3.2f}, 0.12f, 0, projectile);
        body = ball->Get<Body>();
        rec = ball->Add<Recorder>();
    });
    EXPECT_TRUE(h.LoadScene("test/projectile/course"));
    body->SetConstantSpeed(10, 0);
    body->ApplyImpulse(Dir(angle) * (10 * body->mass()));
    g_step = 0;
    h.Seconds(2.5);
    return rec->hits;
}

class ProjectileLikeBox2D : public ::testing::TestWithParam<float> {};

// Event for event: the same kinds with the same other colliders, in the same order, within
// a step or two (Box2D bounces off its polygon skin, a hair earlier each time, so the two
// paths drift apart slowly).
TEST_P(ProjectileLikeBox2D, SameCallsInTheSameOrderAsABox2DBall) {
    const float angle = GetParam();
    auto strip = [](const std::vector<Hit>& hits) {
        std::vector<Hit> out;
        for (const Hit& h : hits)
            if (h.kind != Kind::Stay) out.push_back(h);
        return out;
    };
    const std::vector<Hit> all2d = FlyThroughCourse(false, angle), allSwept = FlyThroughCourse(true, angle);
    const std::vector<Hit> box2d = strip(all2d), swept = strip(allSwept);
    ASSERT_GE(box2d.size(), 8u) << "the course must give a few bounces and triggers";
    const size_t n = std::min<size_t>(10, box2d.size());
    ASSERT_GE(swept.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("event " + std::to_string(i) + " with " + box2d[i].otherName);
        EXPECT_EQ(static_cast<int>(swept[i].kind), static_cast<int>(box2d[i].kind));
        EXPECT_EQ(swept[i].otherName, box2d[i].otherName);
        EXPECT_LE(std::labs(swept[i].step - box2d[i].step), 2);
        if (box2d[i].kind == Kind::Collision) {
            const Collision &a = box2d[i].collision, &b = swept[i].collision;
            EXPECT_NEAR(b.normal.x, a.normal.x, 0.02f);
            EXPECT_NEAR(b.normal.y, a.normal.y, 0.02f);
            EXPECT_NEAR(b.relativeVelocity.x, a.relativeVelocity.x, 0.1f);
            EXPECT_NEAR(b.relativeVelocity.y, a.relativeVelocity.y, 0.1f);
            EXPECT_NEAR(b.point.x, a.point.x, 0.15f);
            EXPECT_NEAR(b.point.y, a.point.y, 0.15f);
        }
    }
    // Stays: one per step between an enter and its exit, as with Box2D.
    auto stays = [](const std::vector<Hit>& hits, const std::string& name) {
        int k = 0;
        for (const Hit& h : hits) k += h.kind == Kind::Stay && h.otherName == name;
        return k;
    };
    EXPECT_NEAR(stays(allSwept, "Strip"), stays(all2d, "Strip"), 3);
}

INSTANTIATE_TEST_SUITE_P(Physics, ProjectileLikeBox2D, ::testing::Values(63.f, 77.f, 112.f));

// --- exact bounces ----------------------------------------------------------------------

struct BoxFlight {
    const char* name;
    float angle, speed, radius;
};

class ProjectileBounce : public ::testing::TestWithParam<BoxFlight> {};

// Off axis-aligned walls an exact reflection only flips signs: |vx| and |vy| stay what
// they were for a minute of bounces, every hit is on the wall's face, and the ball never
// gets past its turning line.
TEST_P(ProjectileBounce, ReflectsExactlyAndStaysInTheBox) {
    const BoxFlight& c = GetParam();
    const float halfW = 3, halfH = 4;
    engine::testing::Harness h;
    Body* body = nullptr;
    Recorder* rec = nullptr;
    Scenes::Register("test/projectile/box", [&] {
        Walls(halfW, halfH, 0.1f);
        GameObject* ball = Ball("Ball", {0.3f, -1.1f}, c.radius, 0, true);
        body = ball->Get<Body>();
        rec = ball->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/box"));
    const Vec2 v0 = Dir(c.angle) * c.speed;
    body->SetVelocity(v0);
    float worst = -1e9f;
    for (int i = 0; i < 60 * 60; ++i) {
        h.Frames(1);
        const Vec3 p = body->transform()->position();
        worst = std::max({worst, std::fabs(p.x) - (halfW - c.radius), std::fabs(p.y) - (halfH - c.radius)});
    }
    const Vec2 v = body->velocity();
    EXPECT_NEAR(std::fabs(v.x), std::fabs(v0.x), 1e-3f);
    EXPECT_NEAR(std::fabs(v.y), std::fabs(v0.y), 1e-3f);
    EXPECT_LE(worst, 1e-4f) << "the ball got past a wall";
    std::map<std::string, int> walls;
    for (const Hit& hit : rec->hits) {
        ASSERT_EQ(static_cast<int>(hit.kind), static_cast<int>(Kind::Collision));
        ++walls[hit.otherName];
        const Vec2 q = hit.collision.point;
        if (hit.otherName == "WallL" || hit.otherName == "WallR") EXPECT_NEAR(std::fabs(q.x), halfW, 1e-3f);
        else EXPECT_NEAR(std::fabs(q.y), halfH, 1e-3f);
        EXPECT_NEAR(hit.collision.relativeVelocity.Length(), c.speed, 1e-3f);
    }
    for (const char* w : {"WallL", "WallR", "WallB", "WallT"}) EXPECT_GE(walls[w], 1) << w;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ProjectileBounce,
    ::testing::Values(BoxFlight{"Steep", 37, 10, 0.1f}, BoxFlight{"TwoDegrees", 2, 10, 0.1f},
                      BoxFlight{"NearVertical", 88.5f, 10, 0.1f}, BoxFlight{"FastSmall", 2, 90, 0.02f},
                      BoxFlight{"BigSlow", 143, 2, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

// The speed hold works on projectiles as on Box2D bodies: a level launch is turned to the
// minimum vertical fraction and the speed is kept.
TEST(ProjectileBounce, SpeedHoldNudgesALevelDirection) {
    engine::testing::Harness h;
    Body* body = nullptr;
    Scenes::Register("test/projectile/level", [&] {
        Walls(3, 4, 0.5f);
        body = Ball("Ball", {0, 0}, 0.1f, 0, true)->Get<Body>();
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/level"));
    body->SetConstantSpeed(12, 0.1f);
    body->SetVelocity({3, 0});
    h.Frames(2);
    EXPECT_NEAR(body->velocity().Length(), 12, 1e-4f);
    EXPECT_NEAR(body->velocity().y, -1.2f, 1e-4f) << "level turns downwards";
    body->SetConstantSpeed(5, 0.1f);  // while flying
    h.Frames(2);
    EXPECT_NEAR(body->velocity().Length(), 5, 1e-4f);
}

// --- triggers and switching off -----------------------------------------------------------

class ProjectileTrigger : public ::testing::TestWithParam<bool> {};

// Across a trigger: one enter, a stay in every step between, one exit, to both sides.
TEST_P(ProjectileTrigger, PassingGivesOneEnterStaysAndOneExit) {
    const bool circle = GetParam();
    engine::testing::Harness h;
    Recorder *ballRec = nullptr, *zoneRec = nullptr;
    Body* body = nullptr;
    Scenes::Register("test/projectile/trigger", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        GameObject* ball = Ball("Ball", {-3, 0}, 0.1f, 0, true);
        body = ball->Get<Body>();
        ballRec = ball->Add<Recorder>();
        GameObject* zone = GameObject::Create("Zone");
        Collider* shape = circle ? static_cast<Collider*>(zone->Add<CircleShape>(0.5f))
                                 : static_cast<Collider*>(zone->Add<BoxShape>(Vec2{1, 2}));
        shape->SetTrigger(true);
        zoneRec = zone->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/trigger"));
    body->SetVelocity({5, 0});
    h.Seconds(1.8);
    EXPECT_GT(body->transform()->position().x, 2.f);
    for (Recorder* rec : {ballRec, zoneRec}) {
        ASSERT_EQ(rec->Count(Kind::Enter), 1);
        ASSERT_EQ(rec->Count(Kind::Exit), 1);
        EXPECT_EQ(rec->Count(Kind::Collision), 0);
        const long enter = rec->Steps(Kind::Enter)[0], exit = rec->Steps(Kind::Exit)[0];
        const std::vector<long> stays = rec->Steps(Kind::Stay);
        ASSERT_EQ(static_cast<long>(stays.size()), exit - enter - 1);
        for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enter + 1 + static_cast<long>(i));
        EXPECT_NEAR(static_cast<double>(exit - enter), 1.2 / 5 / Time::fixedStep, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ProjectileTrigger, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Circle" : "Box"); });

// Two projectiles reach a pickup in the same step and it switches itself off on the first
// enter: the second, already found, is dropped. A projectile switched off inside a trigger
// ends its overlap silently and starts afresh when it is back.
TEST(ProjectileTrigger, SwitchingOffDropsBufferedCallsAndEndsOverlapsSilently) {
    engine::testing::Harness h;
    int pickupEnters = 0;
    Recorder *recA = nullptr, *recB = nullptr, *zoneRec = nullptr;
    Body *a = nullptr, *b = nullptr, *c = nullptr;
    Scenes::Register("test/projectile/switch-off", [&] {
        GameObject::Create("Clock")->Add<StepClock>();
        GameObject* pickup = GameObject::Create("Pickup");
        auto* shape = pickup->Add<CircleShape>(0.4f);
        shape->SetTrigger(true);
        pickup->Add<Recorder>()->react = [&, shape](Kind k, Collider*) {
            if (k != Kind::Enter) return;
            ++pickupEnters;
            shape->SetEnabled(false);
        };
        GameObject* ga = Ball("BallA", {-2, 0.1f}, 0.1f, 0, true);
        GameObject* gb = Ball("BallB", {-2, -0.1f}, 0.1f, 0, true);
        a = ga->Get<Body>();
        b = gb->Get<Body>();
        recA = ga->Add<Recorder>();
        recB = gb->Add<Recorder>();
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetPosition({0, 3});
        zone->Add<BoxShape>(Vec2{3, 1})->SetTrigger(true);
        zoneRec = zone->Add<Recorder>();
        c = Ball("BallC", {0, 3}, 0.1f, 0, true)->Get<Body>();
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/switch-off"));
    a->SetVelocity({5, 0});
    b->SetVelocity({5, 0});
    h.Seconds(1.5);
    EXPECT_EQ(pickupEnters, 1);
    EXPECT_EQ(recA->Count(Kind::Enter) + recB->Count(Kind::Enter), 1) << "the buffered second enter is dropped";
    EXPECT_EQ(recA->Count(Kind::Exit) + recB->Count(Kind::Exit), 0);

    // BallC rests inside the zone: enter, then stays.
    ASSERT_EQ(zoneRec->Count(Kind::Enter), 1);
    const int stays = zoneRec->Count(Kind::Stay);
    EXPECT_GT(stays, 10);
    c->gameObject()->Get<CircleShape>()->SetEnabled(false);
    h.Frames(10);
    EXPECT_EQ(zoneRec->Count(Kind::Exit), 0) << "switching off ends an overlap silently";
    EXPECT_EQ(zoneRec->Count(Kind::Stay), stays);
    c->gameObject()->Get<CircleShape>()->SetEnabled(true);
    h.Frames(3);
    EXPECT_EQ(zoneRec->Count(Kind::Enter), 2) << "back on inside: a fresh enter";
}

// Projectiles meet neither each other nor dynamic bodies; an inactive one comes back at
// rest, as pooled balls need.
TEST(ProjectileBodies, PassThroughEachOtherAndDynamicBodiesAndComeBackAtRest) {
    engine::testing::Harness h;
    Recorder *recA = nullptr, *recB = nullptr, *recD = nullptr;
    Body *a = nullptr, *b = nullptr, *d = nullptr;
    Scenes::Register("test/projectile/pass", [&] {
        GameObject* ga = Ball("A", {-2, 0}, 0.2f, 0, true);
        GameObject* gb = Ball("B", {2, 0}, 0.2f, 0, true);
        GameObject* gd = Ball("D", {0, -2}, 0.2f, 0, false);
        a = ga->Get<Body>();
        b = gb->Get<Body>();
        d = gd->Get<Body>();
        recA = ga->Add<Recorder>();
        recB = gb->Add<Recorder>();
        recD = gd->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/pass"));
    a->SetVelocity({4, 0});
    b->SetVelocity({-4, 0});
    d->SetVelocity({0, 4});
    h.Seconds(1.0);
    EXPECT_TRUE(recA->hits.empty() && recB->hits.empty() && recD->hits.empty());
    EXPECT_NEAR(a->transform()->position().x, 2, 0.05f);
    EXPECT_NEAR(b->transform()->position().x, -2, 0.05f);

    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(a->velocity(), (Vec2{0, 0}));
    const Vec3 at = a->transform()->position();
    h.Frames(5);
    EXPECT_EQ(a->transform()->position(), at);
    a->ApplyImpulse({0, 2 * a->mass()});
    EXPECT_NEAR(a->velocity().y, 2, 1e-5f);
    EXPECT_NEAR(a->mass(), kPi * 0.2f * 0.2f, 1e-5f) << "density 1 times the circle's area";

    // Made at run time, a body is in the world at once; switching it keeps its velocity
    // and takes it out of Box2D.
    GameObject* late = Ball("Late", {0, 1}, 0.2f);
    Body* lb = late->Get<Body>();
    lb->SetVelocity({0, -3});
    h.Frames(1);
    ASSERT_NE(lb->b2(), nullptr);
    lb->SetProjectile(true);
    EXPECT_EQ(lb->b2(), nullptr);
    EXPECT_EQ(lb->velocity(), (Vec2{0, -3}));
    h.Frames(3);
    EXPECT_TRUE(late->Get<CircleShape>()->inWorld());
    lb->SetProjectile(false);
    EXPECT_NE(lb->b2(), nullptr);
    EXPECT_EQ(lb->velocity(), (Vec2{0, -3}));
}

// --- the play field at its fullest ----------------------------------------------------------

// The play field as the game lays it out: side walls and ceiling 1 thick, a floor under a
// landing trigger, four rows of 0.94 bricks under the ceiling with pickups between them.
struct Field {
    static constexpr float kHalfW = 3.6f, kTop = 5.0f, kFloor = -4.5f, kPitch = 7.2f / 7, kBrick = 0.94f;
    static constexpr int kRows = 4;
    static float ColumnX(int i) { return -kHalfW + kPitch * (i + 0.5f); }
    static float RowY(int j) { return kTop - kPitch * (j + 0.5f); }
};

// Breaks after enough hits, as bricks do.
class Brick : public Component {
public:
    int health = 0;
    void OnCollision(const Collision&) override {
        if (--health == 0) gameObject()->SetActive(false);
    }
};

// 3,000 balls at every angle from a shallow 7 degrees to steep, for a minute, bricks
// breaking on the way: none ever gets out of the field or into a brick, and none changes
// speed.
TEST(ProjectileField, ThreeThousandBallsStayInTheFieldForAMinute) {
    constexpr int kBalls = 3000;
    constexpr float r = 0.12f, speed = 13.2f;
    engine::testing::Harness h;
    std::vector<Body*> balls;
    std::vector<GameObject*> bricks(7 * Field::kRows, nullptr);
    Scenes::Register("test/projectile/field", [&] {
        int ballLayer = Layers::Add("TestFieldBall");
        Layers::SetCollides(ballLayer, ballLayer, false);
        Box("WallL", {-Field::kHalfW - 0.5f, 0}, {1, 20});
        Box("WallR", {Field::kHalfW + 0.5f, 0}, {1, 20});
        Box("WallT", {0, Field::kTop + 0.5f}, {9.2f, 1});
        Box("Floor", {0, Field::kFloor - 0.5f}, {9.2f, 1});
        Box("Landing", {0, Field::kFloor + 0.15f}, {7.2f, 0.3f}, /*trigger=*/true);
        for (int j = 0; j < Field::kRows; ++j)
            for (int i = 0; i < 7; ++i) {
                const Vec2 at{Field::ColumnX(i), Field::RowY(j)};
                if ((i + j) % 5 == 2) {  // a pickup in the gaps
                    GameObject* p = GameObject::Create("Pickup");
                    p->transform()->SetPosition(at);
                    p->Add<CircleShape>(0.28f)->SetTrigger(true);
                    continue;
                }
                GameObject* b = Box("Brick", at, {Field::kBrick, Field::kBrick});
                b->Add<Brick>()->health = (i + j) % 3 == 0 ? 400 : 1 << 30;
                bricks[j * 7 + i] = b;
            }
        for (int k = 0; k < kBalls; ++k) {
            GameObject* g = Ball("Ball", {-3.f + 6.f * k / kBalls, -4.2f}, r, ballLayer, true);
            balls.push_back(g->Get<Body>());
        }
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/field"));
    for (int k = 0; k < kBalls; ++k) {
        // Shallow, medium and steep to both sides.
        const float angle = 7.f + 166.f * static_cast<float>((k * 7919) % kBalls) / kBalls;
        balls[k]->SetConstantSpeed(speed, 0.12f);
        balls[k]->SetVelocity(Dir(angle) * speed);
    }
    int escapes = 0, inBricks = 0, offSpeed = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        h.Frames(1);
        for (Body* b : balls) {
            const Vec2 p = b->transform()->position().xy();
            const float slack = 1e-3f;
            if (std::fabs(p.x) > Field::kHalfW - r + slack || p.y > Field::kTop - r + slack ||
                p.y < Field::kFloor + r - slack)
                ++escapes;
            const int i = static_cast<int>(std::floor((p.x + Field::kHalfW) / Field::kPitch));
            const int j = static_cast<int>(std::floor((Field::kTop - p.y) / Field::kPitch));
            if (i >= 0 && i < 7 && j >= 0 && j < Field::kRows) {
                GameObject* brick = bricks[j * 7 + i];
                if (brick && brick->activeSelf()) {
                    const float dx = std::max(0.f, std::fabs(p.x - Field::ColumnX(i)) - Field::kBrick / 2);
                    const float dy = std::max(0.f, std::fabs(p.y - Field::RowY(j)) - Field::kBrick / 2);
                    if (dx * dx + dy * dy < (r - slack) * (r - slack)) ++inBricks;
                }
            }
            if (std::fabs(b->velocity().Length() - speed) > 1e-3f) ++offSpeed;
        }
    }
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(inBricks, 0);
    EXPECT_EQ(offSpeed, 0);
    int broken = 0;
    for (GameObject* b : bricks) broken += b && !b->activeSelf();
    EXPECT_GT(broken, 0) << "some bricks must break on the way";
}

// --- the broad phase ------------------------------------------------------------------------

// The projectiles find their shapes in a grid made anew each step: a shape teleported
// into a ball's path is hit from the next step on, one switched off is flown through, and
// a world stretched by a huge, far shape (coarse cells) still bounces at the exact face.
TEST(ProjectileGrid, MovedGoneAndFarShapesAreSeenAsTheyStandThisStep) {
    engine::testing::Harness h;
    Recorder *near = nullptr, *gone = nullptr, *far = nullptr;
    GameObject *mover = nullptr, *hole = nullptr;
    Scenes::Register("test/projectile/grid", [&] {
        Box("Floor", {0, -300}, {2000, 1});
        Box("Far", {400, 0}, {1, 10});
        mover = Box("Mover", {0, 50}, {0.5f, 2});
        hole = Box("Hole", {4, -5}, {0.5f, 2});
        GameObject* a = Ball("Near", {0, 5}, 0.1f, 0, true);
        GameObject* b = Ball("Gone", {0, -5}, 0.1f, 0, true);
        GameObject* c = Ball("Far", {0, 0}, 0.1f, 0, true);
        near = a->Add<Recorder>();
        gone = b->Add<Recorder>();
        far = c->Add<Recorder>();
        a->Get<Body>()->SetVelocity({10, 0});
        b->Get<Body>()->SetVelocity({10, 0});
        c->Get<Body>()->SetVelocity({80, 0});
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/grid"));
    hole->Get<BoxShape>()->SetEnabled(false);
    h.Seconds(0.3);
    ASSERT_TRUE(near->hits.empty());
    mover->transform()->SetPosition({6, 5});
    h.Seconds(5.5);

    ASSERT_EQ(near->Count(Kind::Collision, "Mover"), 1);
    EXPECT_NEAR(near->hits[0].collision.point.x, 5.75f, 1e-4f) << "on the face where it stands now";
    EXPECT_LT(near->gameObject()->Get<Body>()->velocity().x, 0) << "and bounced back";
    EXPECT_TRUE(gone->hits.empty()) << "a shape switched off is not in the way";
    EXPECT_GT(gone->transform()->position().x, 10);
    ASSERT_EQ(far->Count(Kind::Collision, "Far"), 1);
    EXPECT_NEAR(far->hits[0].collision.point.x, 399.5f, 1e-3f);
    EXPECT_NEAR(far->hits[0].collision.normal.x, -1, 1e-5f);
}

// The grid gives exactly the shapes whose box meets the asked one, each once and in the
// grid's order, solids and triggers apart: checked against a look at every shape, with
// more shapes than one word of cells holds. It is made again when a shape moved, was
// built anew (a new size) or switched off, and kept while nothing changed.
TEST(ProjectileGrid, GathersWhatABoxMeetsAndIsRemadeOnlyWhenAShapeChanged) {
    engine::testing::Harness h;
    std::vector<GameObject*> boxes;
    std::mt19937 rng(11);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    Scenes::Register("test/projectile/grid-gather", [&] {
        for (int i = 0; i < 150; ++i)
            boxes.push_back(Box("Box" + std::to_string(i), {uniform(-20, 20), uniform(-30, 30)},
                                {uniform(0.2f, 3), uniform(0.2f, 3)}, i % 7 == 0));
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/grid-gather"));
    PhysicsModule* m = PhysicsModule::Instance();
    m->SyncTransforms();
    b2World& world = m->world();

    ShapeGrid grid;
    std::vector<const ShapeGrid::Shape*> solids, sensors;
    // Each query is followed by a smaller box, mostly in the same cells, and the first
    // query after a remake repeats the last one before it: cells gathered last time are
    // reused only while the grid stands, and the box test still runs against each box.
    Vec2 c{}, half{1, 1};
    auto gathersLikeALookAtEach = [&](int queries) {
        for (int q = 0; q < 2 * queries; ++q) {
            if (q % 2 == 1) {
                half = half * 0.8f;
            } else if (q > 0) {
                c = {uniform(-25, 25), uniform(-35, 35)};
                half = {uniform(0.05f, 4), uniform(0.05f, 4)};
            }
            grid.Gather(c - half, c + half, ~0u, solids, sensors);
            std::vector<b2Fixture*> wantSolids, wantSensors, gotSolids, gotSensors;
            for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                    auto* col = reinterpret_cast<Collider*>(f->GetUserData().pointer);
                    ShapeGrid::Shape s;
                    if (!b->IsEnabled() || !col || !s.From(f, col)) continue;
                    const Vec2 lo = c - half, hi = c + half;
                    if (s.hi.x < lo.x || s.lo.x > hi.x || s.hi.y < lo.y || s.lo.y > hi.y) continue;
                    (s.sensor ? wantSensors : wantSolids).push_back(f);
                }
            for (auto* s : solids) gotSolids.push_back(s->fixture);
            for (auto* s : sensors) gotSensors.push_back(s->fixture);
            ASSERT_EQ(gotSolids, wantSolids) << "query " << q;
            ASSERT_EQ(gotSensors, wantSensors) << "query " << q;
        }
    };

    grid.Rebuild(world);
    EXPECT_EQ(grid.size(), 150u);
    gathersLikeALookAtEach(300);
    grid.Rebuild(world);
    EXPECT_EQ(grid.remade(), 1u) << "nothing changed: the grid stays";

    boxes[3]->transform()->SetPosition({24, 34, 0});
    m->SyncTransforms();
    grid.Rebuild(world);
    EXPECT_EQ(grid.remade(), 2u) << "a shape moved";
    gathersLikeALookAtEach(100);

    boxes[5]->Get<BoxShape>()->SetSize({0.5f, 0.5f});
    m->SyncTransforms();
    grid.Rebuild(world);
    EXPECT_EQ(grid.remade(), 3u) << "a shape built anew";
    gathersLikeALookAtEach(100);

    boxes[8]->Get<BoxShape>()->SetEnabled(false);
    m->SyncTransforms();
    grid.Rebuild(world);
    EXPECT_EQ(grid.remade(), 4u) << "a shape switched off";
    EXPECT_EQ(grid.size(), 149u);
    gathersLikeALookAtEach(100);
}

// --- the sweep as a query ------------------------------------------------------------------

// CircleCast finds where a projectile will first touch, without moving anything: the ball
// that then flies that way hits the same collider at the same point. Triggers and other
// projectiles are not in its way; a zero direction or length finds nothing.
TEST(ProjectileQuery, CircleCastPredictsTheFirstBounce) {
    engine::testing::Harness h;
    Body* body = nullptr;
    Recorder* rec = nullptr;
    Scenes::Register("test/projectile/cast", [&] {
        Walls(3, 4, 0.5f);
        Box("Brick", {1, 2}, {0.9f, 0.9f});
        Box("Zone", {0, 0}, {6, 1}, /*trigger=*/true);
        Ball("Other", {0.5f, 1}, 0.2f, 0, true);
        GameObject* g = Ball("Ball", {0, -3}, 0.12f, 0, true);
        body = g->Get<Body>();
        rec = g->Add<Recorder>();
    });
    ASSERT_TRUE(h.LoadScene("test/projectile/cast"));
    const Vec2 dir = Dir(72);
    auto hit = Physics::CircleCast({0, -3}, dir, 0.12f, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "Brick");
    EXPECT_NEAR(hit->normal.y, -1, 1e-5f) << "the brick's underside";
    EXPECT_NEAR(hit->point.y, 1.55f, 1e-4f);
    EXPECT_EQ(body->transform()->position(), (Vec3{0, -3, 0})) << "a query moves nothing";

    body->SetVelocity(dir * 10);
    h.Seconds(1.0);
    ASSERT_FALSE(rec->hits.empty());
    const Hit* first = nullptr;
    for (const Hit& x : rec->hits)
        if (x.kind == Kind::Collision) {
            first = &x;
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->otherName, "Brick");
    EXPECT_NEAR(first->collision.point.x, hit->point.x, 1e-3f);
    EXPECT_NEAR(first->collision.point.y, hit->point.y, 1e-3f);

    EXPECT_FALSE(Physics::CircleCast({0, -3}, {0, 0}, 0.12f, 5));
    EXPECT_FALSE(Physics::CircleCast({0, -3}, {0, 1}, 0.12f, 0));
    EXPECT_FALSE(Physics::CircleCast({0, -3}, {0, 1}, 0.12f, 5, Layers::Mask({"NoSuchLayer"})));
}

}  // namespace
