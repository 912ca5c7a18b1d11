// Ball solver cost: one fixed step of the engine's physics with the balls as projectiles
// (swept by the engine through the static shapes) against a raw b2World stepping the same
// bodies as Box2D balls, in the same run, step for step in turn.
//
// The play field as the game lays it out: side walls and ceiling 1 thick, a floor, the
// landing trigger along the bottom, rows of 0.94 bricks in the top part of the field
// with a pickup trigger in each row, balls of radius 0.12 at 13.2 units/s with the
// game's minimum vertical fraction. Bricks break: each has a health, loses one per hit and
// is switched off at 0, and comes back (as a new row would) 100 steps later, on both
// sides alike. 50, 300, 1000 and 3000 balls in flight, launched from the launcher line
// at angles from shallow to steep. The engine side delivers every contact to components
// (a ball's and a brick's OnCollision, trigger calls); the raw side counts its contacts
// in a listener and holds the speed itself.
//
//   bench_projectile_bench [steps]   (default 200 measured steps per size, after 30 warm-up;
//                                     about a minute, most of it Box2D at 3000 balls)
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

using namespace engine;
using Clock = std::chrono::steady_clock;


namespace {

// The game's field (see game/play/PlayLayout.h; the engine bench does not link the game's
// layout on purpose, so the figures are spelled out here).
constexpr float kHalfW = 3.6f, kTop = 5.0f, kFloorTop = -4.6f, kLauncherY = -4.213f;
constexpr float kPitch = 2 * kHalfW / 7, kBrick = 0.94f, kPickup = 0.28f;
constexpr float kRadius = 0.12f, kSpeed = 13.2f, kMinVertical = 0.12f, kDt = 0.02f;
constexpr int kBrickRows = 6, kBrickHealth = 40, kRespawnSteps = 100;

struct Rect {
    float x, y, w, h;
};
struct Item {
    float x, y;
    bool pickup;
};

std::vector<Rect> Walls() {
    const float side = kHalfW + 0.5f;
    return {{-side, 0, 1, 20}, {side, 0, 1, 20}, {0, kTop + 0.5f, 2 * side + 1, 1}, {0, kFloorTop - 0.5f, 2 * side + 1, 1}};
}
Rect Landing() {
    const float top = kLauncherY - kRadius - 0.01f;
    return {0, (top + kFloorTop) / 2, 2 * kHalfW, top - kFloorTop};
}
// Seven columns a row; one of them a pickup, the others bricks.
std::vector<Item> Items() {
    std::vector<Item> v;
    for (int row = 0; row < kBrickRows; ++row)
        for (int col = 0; col < 7; ++col)
            v.push_back({-kHalfW + kPitch * (col + 0.5f), kTop - kPitch * (row + 0.5f), col == (row * 3 + 2) % 7});
    return v;
}
struct Launch {
    float x, angle;  // degrees from level
};
std::vector<Launch> Launches(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(-kHalfW + 0.3f, kHalfW - 0.3f), ua(7.f, 173.f);
    std::vector<Launch> l(static_cast<size_t>(n));
    for (auto& b : l) b = {ux(rng), ua(rng)};
    return l;
}
Vec2 Dir(float deg) { return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; }

// --- the engine side ------------------------------------------------------------------

class BenchBrick : public Component {
public:
    int health = kBrickHealth;
    long brokenAt = -1;
    static inline long step = 0;
    static inline int breaks = 0;
    void OnCollision(const Collision&) override {
        if (--health > 0) return;
        gameObject()->Get<BoxShape>()->SetEnabled(false);
        brokenAt = step;
        ++breaks;
    }
};
class BenchBall : public Component {
public:
    static inline long hits = 0, triggers = 0;
    void OnCollision(const Collision&) override { ++hits; }
    void OnTriggerEnter(Collider*) override { ++triggers; }
};

struct EngineField {
    std::unique_ptr<PhysicsModule> physics = std::make_unique<PhysicsModule>();
    std::vector<BenchBrick*> bricks;

    explicit EngineField(int balls, unsigned seed) {
        int ballLayer = Layers::Add("BenchBall");
        Layers::SetCollides(ballLayer, ballLayer, false);
        for (const Rect& r : Walls()) {
            GameObject* w = GameObject::Create("Wall");
            w->transform()->SetPosition({r.x, r.y});
            w->Add<BoxShape>(Vec2{r.w, r.h})->SetMaterial(PhysicsMaterial::Bounce());
        }
        const Rect land = Landing();
        GameObject* l = GameObject::Create("InTrigger");
        l->transform()->SetPosition({land.x, land.y});
        l->Add<BoxShape>(Vec2{land.w, land.h})->SetTrigger(true);
        for (const Item& it : Items()) {
            GameObject* g = GameObject::Create(it.pickup ? "Pickup" : "Brick");
            g->transform()->SetPosition({it.x, it.y});
            if (it.pickup) {
                g->Add<CircleShape>(kPickup)->SetTrigger(true);
            } else {
                g->Add<BoxShape>(Vec2{kBrick, kBrick})->SetMaterial(PhysicsMaterial::Bounce());
                bricks.push_back(g->Add<BenchBrick>());
            }
        }
        for (const Launch& s : Launches(balls, seed)) {
            GameObject* g = GameObject::Create("Ball");
            g->SetLayer(ballLayer);
            g->transform()->SetPosition({s.x, kLauncherY});
            auto* body = g->Add<Body>(BodyType::Dynamic);
            body->SetProjectile(true);
            body->SetMass(1);
            g->Add<CircleShape>(kRadius)->SetMaterial(PhysicsMaterial::Bounce());
            g->Add<BenchBall>();
            body->SetConstantSpeed(kSpeed, kMinVertical);
            body->SetVelocity(Dir(s.angle) * kSpeed);
        }
    }
    ~EngineField() {
        World::Get().Reset();
        physics.reset();
    }
    void Step(long step) {
        BenchBrick::step = step;
        physics->FixedStep(kDt);
        for (BenchBrick* b : bricks)
            if (b->brokenAt >= 0 && step - b->brokenAt >= kRespawnSteps) {
                b->brokenAt = -1;
                b->health = kBrickHealth;
                b->gameObject()->Get<BoxShape>()->SetEnabled(true);
            }
    }
};

// --- the raw side ---------------------------------------------------------------------

struct RawField : b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    struct Brick {
        b2Body* body;
        int health;
        long brokenAt;
    };
    std::vector<Brick> bricks;
    std::vector<b2Body*> balls;
    std::vector<Brick*> hitThisStep;
    long hits = 0, triggers = 0;
    static constexpr uint16_t kWorld = 1, kBall = 2;

    RawField(int n, unsigned seed) {
        world.SetContactListener(this);
        auto box = [&](float x, float y, float w, float h, bool sensor) {
            b2BodyDef bd;
            bd.position.Set(x, y);
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape s;
            s.SetAsBox(w / 2, h / 2);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.friction = 0;
            fd.restitution = 1;
            fd.restitutionThreshold = 0;
            fd.isSensor = sensor;
            fd.filter.categoryBits = kWorld;
            b->CreateFixture(&fd);
            return b;
        };
        for (const Rect& r : Walls()) box(r.x, r.y, r.w, r.h, false);
        const Rect land = Landing();
        box(land.x, land.y, land.w, land.h, true);
        bricks.reserve(64);
        for (const Item& it : Items()) {
            if (it.pickup) {
                b2BodyDef bd;
                bd.position.Set(it.x, it.y);
                b2Body* b = world.CreateBody(&bd);
                b2CircleShape s;
                s.m_radius = kPickup;
                b2FixtureDef fd;
                fd.shape = &s;
                fd.isSensor = true;
                fd.filter.categoryBits = kWorld;
                b->CreateFixture(&fd);
            } else {
                b2Body* b = box(it.x, it.y, kBrick, kBrick, false);
                bricks.push_back({b, kBrickHealth, -1});
                b->GetUserData().pointer = reinterpret_cast<uintptr_t>(&bricks.back());
            }
        }
        hitThisStep.reserve(4096);
        for (const Launch& s : Launches(n, seed)) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(s.x, kLauncherY);
            bd.fixedRotation = true;
            bd.allowSleep = false;
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape c;
            c.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.density = 1;  // without it a dynamic body has no mass and passes through walls
            fd.friction = 0;
            fd.restitution = 1;
            fd.restitutionThreshold = 0;
            fd.filter.categoryBits = kBall;
            fd.filter.maskBits = kWorld;
            b->CreateFixture(&fd);
            const Vec2 v = Dir(s.angle) * kSpeed;
            b->SetLinearVelocity({v.x, v.y});
            balls.push_back(b);
        }
    }
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) {
            ++triggers;
            return;
        }
        ++hits;
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (auto* b = reinterpret_cast<Brick*>(f->GetBody()->GetUserData().pointer)) hitThisStep.push_back(b);
    }
    void Step(long step) {
        hitThisStep.clear();
        world.Step(kDt, PhysicsModule::kVelocityIterations, PhysicsModule::kPositionIterations);
        for (b2Body* b : balls) {
            b2Vec2 v = b->GetLinearVelocity();
            if (!(v.LengthSquared() > 1e-12f)) continue;
            Vec2 held = Body::HeldVelocity({v.x, v.y}, kSpeed, kMinVertical);
            b->SetLinearVelocity({held.x, held.y});
        }
        for (Brick* b : hitThisStep)
            if (b->brokenAt < 0 && --b->health <= 0) {
                b->body->SetEnabled(false);
                b->brokenAt = step;
            }
        for (Brick& b : bricks)
            if (b.brokenAt >= 0 && step - b.brokenAt >= kRespawnSteps) {
                b.brokenAt = -1;
                b.health = kBrickHealth;
                b.body->SetEnabled(true);
            }
    }
    // Balls that got out of the field (none should; the raw world is the reference).
    int Outside() const {
        int n = 0;
        for (b2Body* b : balls) {
            const b2Vec2 p = b->GetPosition();
            n += std::fabs(p.x) > kHalfW || p.y > kTop || p.y < kFloorTop;
        }
        return n;
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
template <class F> double Micros(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int warmup = 30;
    Log::SetPrintLevel(LogLevel::Warning);
    std::printf("ball solver against Box2D, the play field, %d measured steps of %.2f s after %d warm-up;\n"
                "medians of one fixed step in microseconds\n\n",
                steps, kDt, warmup);
    std::printf("%6s %12s %12s %8s %10s %10s %11s %11s %8s %8s\n", "balls", "engine_us", "box2d_us", "ratio",
                "us/ball e", "us/ball b", "hits/st e", "hits/st b", "allocs", "escaped");
    struct Row {
        int n;
        double ratio, perBall;
    };
    std::vector<Row> rows;
    for (int n : {50, 300, 1000, 3000}) {
        EngineField eng(n, 11u + static_cast<unsigned>(n));
        RawField raw(n, 11u + static_cast<unsigned>(n));
        std::vector<double> te, tr;
        te.reserve(static_cast<size_t>(steps));
        tr.reserve(static_cast<size_t>(steps));
        long allocs = 0;
        BenchBall::hits = 0;
        long rawHits0 = 0;
        for (int i = 0; i < warmup + steps; ++i) {
            if (i == warmup) {
                BenchBall::hits = 0;
                rawHits0 = raw.hits;
            }
            double a, b;
            long engineAllocs = 0;
            auto engineStep = [&] {
                const long before = bench::Allocations();
                a = Micros([&] { eng.Step(i); });
                engineAllocs = bench::Allocations() - before;
            };
            if (i % 2) {  // alternate which goes first, so neither always gets the warmer cache
                engineStep();
                b = Micros([&] { raw.Step(i); });
            } else {
                b = Micros([&] { raw.Step(i); });
                engineStep();
            }
            if (i >= warmup) {
                allocs += engineAllocs;
                te.push_back(a);
                tr.push_back(b);
            }
        }
        int escaped = 0;
        for (BenchBall* ball : World::Get().FindAll<BenchBall>()) {
            const Vec3 p = ball->transform()->position();
            escaped += std::fabs(p.x) > kHalfW || p.y > kTop || p.y < kFloorTop;
        }
        const double me = Median(te), mr = Median(tr);
        std::printf("%6d %12.1f %12.1f %8.3f %10.3f %10.3f %11.1f %11.1f %8ld %4d/%-3d\n", n, me, mr, me / mr, me / n,
                    mr / n, static_cast<double>(BenchBall::hits) / steps,
                    static_cast<double>(raw.hits - rawHits0) / steps, allocs, escaped, raw.Outside());
        rows.push_back({n, me / mr, me / n});
    }
    auto at = [&](int n) {
        for (const Row& r : rows)
            if (r.n == n) return r;
        return Row{};
    };
    const bool tenth = at(1000).ratio <= 0.1, twentieth = at(3000).ratio <= 0.05;
    const double growth = at(3000).perBall / at(300).perBall;
    std::printf("\n(ratio = engine / Box2D; us/ball = the median step over the balls; hits/st = ball contacts per step;\n"
                " allocs = heap allocations in the engine's measured steps; escaped = balls outside the field, engine/Box2D)\n");
    std::printf("targets: 1000 balls <= 1/10 of Box2D: %s (%.3f); 3000 balls <= 1/20: %s (%.3f);\n"
                "linear: cost per ball at 3000 is %.2fx that at 300\n",
                tenth ? "met" : "NOT met", at(1000).ratio, twentieth ? "met" : "NOT met", at(3000).ratio, growth);
    return 0;
}
