// Physics frame cost: one fixed step of the engine's physics (transform push, Box2D step,
// write-back, constant speed, contact delivery to components) against a raw b2World
// holding the same bodies and doing the same speed hold, stepped in the same run, step for
// step in turn. The Box2D contact counts of both worlds are printed side by side: equal
// counts show the raw world really is the same simulation.
// A closed field 7 x 12 with 60 static bricks and 50 / 300 / 1000 balls that pass through
// each other and bounce off walls and bricks. Each size runs with Box2D's continuous
// collision on (the default) and off; the last column counts heap allocations made during
// the measured steps.
//
//   bench_physics_bench [steps]      (default 1500 measured steps per size, after 100 warm-up)
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchKit.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsModule.h"
#include "bench/Box2dReference.h"

using namespace engine;
using Clock = std::chrono::steady_clock;


namespace {

constexpr float kHalfW = 3.5f, kHalfH = 6.0f, kWall = 0.5f;
constexpr float kBallRadius = 0.1f, kSpeed = 15.0f, kMinVertical = 0.05f, kDt = 0.02f;
constexpr uint16_t kCatWorld = 1, kCatBall = 2;

struct Rect {
    float x, y, w, h;
};

std::vector<Rect> FieldWalls() {
    return {{-kHalfW - kWall / 2, 0, kWall, 2 * kHalfH + 2 * kWall},
            {kHalfW + kWall / 2, 0, kWall, 2 * kHalfH + 2 * kWall},
            {0, -kHalfH - kWall / 2, 2 * kHalfW + 2 * kWall, kWall},
            {0, kHalfH + kWall / 2, 2 * kHalfW + 2 * kWall, kWall}};
}

// 6 columns x 10 rows in the upper part of the field.
std::vector<Rect> FieldBricks() {
    std::vector<Rect> r;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 6; ++col) r.push_back({-2.75f + col * 1.1f, 5.4f - row * 0.9f, 0.8f, 0.6f});
    return r;
}

struct Launch {
    float x, y, angle;
};

// Balls start below the bricks, in random directions.
std::vector<Launch> Launches(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(-kHalfW + 0.2f, kHalfW - 0.2f), uy(-kHalfH + 0.2f, -3.0f),
        ua(0.f, 2 * kPi);
    std::vector<Launch> l(n);
    for (auto& b : l) b = {ux(rng), uy(rng), ua(rng)};
    return l;
}

// What the game's ball and brick do on a hit, minus the game: note it.
class BallCounter : public Component {
public:
    int hits = 0;
    void OnCollision(const Collision&) override { ++hits; }
};
class BrickCounter : public Component {
public:
    int hits = 0;
    void OnCollision(const Collision& c) override {
        if (c.other && c.other->gameObject()->CompareTag("Ball")) ++hits;
    }
};

// --- the engine side ------------------------------------------------------------------

struct EngineField {
    std::unique_ptr<PhysicsModule> physics = std::make_unique<PhysicsModule>();
    int contacts = 0;

    EngineField(int balls, unsigned seed, bool continuous) {
        physics->SetContinuous(continuous);
        int ballLayer = Layers::Add("BenchBall");
        Layers::SetCollides(ballLayer, ballLayer, false);
        for (const Rect& r : FieldWalls()) {
            GameObject* w = GameObject::Create("Wall");
            w->transform()->SetPosition({r.x, r.y});
            w->Add<BoxShape>(Vec2{r.w, r.h})->SetMaterial(PhysicsMaterial::Bounce());
        }
        for (const Rect& r : FieldBricks()) {
            GameObject* b = GameObject::Create("Brick");
            b->SetTag("Block");
            b->transform()->SetPosition({r.x, r.y});
            b->Add<BoxShape>(Vec2{r.w, r.h})->SetMaterial(PhysicsMaterial::Bounce());
            b->Add<BrickCounter>();
        }
        for (const Launch& l : Launches(balls, seed)) {
            GameObject* g = GameObject::Create("Ball");
            g->SetTag("Ball");
            g->SetLayer(ballLayer);
            g->transform()->SetPosition({l.x, l.y});
            auto* body = g->Add<Body>(BodyType::Dynamic);
            g->Add<CircleShape>(kBallRadius)->SetMaterial(PhysicsMaterial::Bounce());
            g->Add<BallCounter>();
            body->SetConstantSpeed(kSpeed, kMinVertical);
            body->ApplyImpulse(Vec2{std::cos(l.angle), std::sin(l.angle)} * (kSpeed * body->mass()));
        }
    }
    ~EngineField() {
        World::Instance().Reset();
        physics.reset();
    }
    void Step() {
        physics->FixedStep(kDt);
        contacts += physics->lastStepCounts().collisions;
    }
};

// --- the raw side ---------------------------------------------------------------------

struct RawField {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> ballBodies;

    RawField(int balls, unsigned seed, bool continuous) {
        world.SetContinuousPhysics(continuous);
        const b2Filter field = bench::Filter(kCatWorld);
        for (const Rect& r : FieldWalls()) bench::AddBox(world, r.x, r.y, r.w, r.h, field);
        for (const Rect& r : FieldBricks()) bench::AddBox(world, r.x, r.y, r.w, r.h, field);
        const bench::BallSetup ball{kBallRadius, bench::Filter(kCatBall, kCatWorld), /*fixedRotation=*/false,
                                    /*allowSleep=*/true};
        for (const Launch& l : Launches(balls, seed)) {
            b2Body* b = bench::AddBall(world, {l.x, l.y}, ball);
            // Launched as the engine side is (velocity = impulse / mass), to the last bit.
            float p = kSpeed * b->GetMass();
            b->ApplyLinearImpulseToCenter({std::cos(l.angle) * p, std::sin(l.angle) * p}, true);
            ballBodies.push_back(b);
        }
    }
    // The step and the engine's constant speed: rescale, and nudge a near-level direction.
    void Step() {
        world.Step(kDt, PhysicsModule::kVelocityIterations, PhysicsModule::kPositionIterations);
        bench::HoldSpeed(ballBodies, kSpeed, kMinVertical);
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

template <class F> double Micros(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

}  // namespace

// One table: each size, engine and raw stepped in turn. False if a ratio misses 1.5.
bool Run(bool continuous, int steps, int warmup) {
    std::printf("\ncontinuous collision %s\n", continuous ? "on (default)" : "off");
    std::printf("%6s %12s %12s %8s %14s %12s %8s %16s\n", "balls", "engine_us", "raw_box2d_us", "ratio",
                "hits/step", "engine_p95", "allocs", "b2 contacts e/r");
    bool ok = true;
    for (int n : {50, 300, 1000}) {
        EngineField eng(n, 7u + n, continuous);
        RawField raw(n, 7u + n, continuous);
        std::vector<double> te, tr;
        te.reserve(steps);
        tr.reserve(steps);
        long allocs = 0;
        double contactsEngine = 0, contactsRaw = 0;
        for (int i = 0; i < warmup + steps; ++i) {
            long before = bench::Allocations();
            // Alternate which goes first so neither always gets the warmer cache.
            double a, b;
            if (i % 2) {
                a = Micros([&] { eng.Step(); });
                b = Micros([&] { raw.Step(); });
            } else {
                b = Micros([&] { raw.Step(); });
                a = Micros([&] { eng.Step(); });
            }
            if (i >= warmup) {
                allocs += bench::Allocations() - before;
                te.push_back(a);
                tr.push_back(b);
                contactsEngine += eng.physics->world().GetContactCount();
                contactsRaw += raw.world.GetContactCount();
            }
        }
        double me = Median(te), mr = Median(tr), ratio = me / mr;
        std::sort(te.begin(), te.end());
        char contacts[32];
        std::snprintf(contacts, sizeof contacts, "%.0f/%.0f", contactsEngine / steps, contactsRaw / steps);
        std::printf("%6d %12.1f %12.1f %8.2f %14.1f %12.1f %8ld %16s\n", n, me, mr, ratio,
                    static_cast<double>(eng.contacts) / (warmup + steps), te[te.size() * 95 / 100], allocs, contacts);
        ok = ok && ratio <= 1.5;
    }
    return ok;
}

int main(int argc, char** argv) {
    int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1500;
    const int warmup = 100;
    Log::SetPrintLevel(LogLevel::Warning);
    std::printf("physics step cost, %d measured steps of %.2f s after %d warm-up; medians in microseconds\n",
                steps, kDt, warmup);
    bool ok = Run(true, steps, warmup);
    ok = Run(false, steps, warmup) && ok;
    std::printf("\n(engine_us / raw_box2d_us = medians of one fixed step; hits/step = OnCollision contacts the\n"
                " engine delivered; b2 contacts = Box2D contacts per step in the engine's world / the raw world)\n");
    std::printf("target: engine within 1.5x of raw Box2D: %s\n", ok ? "met" : "NOT met");
    return 0;
}
