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
// Beside both, a minimal grid sweep of the same field (the same geometry and speed hold
// in plain arrays): the floor under what the engine's step could cost.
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
#include "engine/physics/Sweep.h"
#include "bench/Box2dReference.h"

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
        World::Instance().Reset();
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
        const b2Filter field = bench::Filter(kWorld);
        for (const Rect& r : Walls()) bench::AddBox(world, r.x, r.y, r.w, r.h, field);
        const Rect land = Landing();
        bench::AddBox(world, land.x, land.y, land.w, land.h, field, /*sensor=*/true);
        bricks.reserve(64);
        for (const Item& it : Items()) {
            if (it.pickup) {
                bench::AddCircleSensor(world, it.x, it.y, kPickup, field);
            } else {
                b2Body* b = bench::AddBox(world, it.x, it.y, kBrick, kBrick, field);
                bricks.push_back({b, kBrickHealth, -1});
                b->GetUserData().pointer = reinterpret_cast<uintptr_t>(&bricks.back());
            }
        }
        hitThisStep.reserve(4096);
        const bench::BallSetup ball{kRadius, bench::Filter(kBall, kWorld)};
        for (const Launch& s : Launches(n, seed)) {
            b2Body* b = bench::AddBall(world, {s.x, kLauncherY}, ball);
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
        bench::HoldSpeed(balls, kSpeed, kMinVertical);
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

// --- the minimal grid sweep -------------------------------------------------------------

// The least a ball step can do on this field: the same sweep geometry (engine/physics/
// Sweep.h) and speed hold as the engine, through a fixed grid of plain shapes, with the
// same breaking and coming back; no transforms, components or messages. Hits on a brick
// are applied after the whole step, in ball order, as the engine delivers them.
struct GridField {
    struct Solid {
        sweep::Polygon poly;
        int health;  // bricks; walls: 0
        long brokenAt;
        bool brick, alive;
    };
    struct Sensor {
        bool circle;
        sweep::Polygon poly;
        Vec2 c;
        float r;
    };
    struct Ball {
        Vec2 p, v;
        std::uint32_t inside;  // bit per sensor
    };
    static constexpr float kCell = 1;
    std::vector<Solid> solids;
    std::vector<Sensor> sensors;
    std::vector<Ball> balls;
    std::vector<std::vector<int>> cells;  // solid indices per cell
    Vec2 origin{-kHalfW - 1.5f, kFloorTop - 1.5f};
    int nx = 0, ny = 0;
    std::vector<int> near, stamp;
    int query = 0;
    std::vector<std::pair<int, int>> hits;  // ball, solid
    long delivered = 0, enters = 0;

    GridField(int n, unsigned seed) {
        for (const Rect& r : Walls()) solids.push_back({sweep::Box({r.x, r.y}, {r.w / 2, r.h / 2}), 0, -1, false, true});
        const Rect land = Landing();
        sensors.push_back({false, sweep::Box({land.x, land.y}, {land.w / 2, land.h / 2}), {}, 0});
        for (const Item& it : Items()) {
            if (it.pickup) sensors.push_back({true, {}, {it.x, it.y}, kPickup});
            else solids.push_back({sweep::Box({it.x, it.y}, {kBrick / 2, kBrick / 2}), kBrickHealth, -1, true, true});
        }
        nx = static_cast<int>((2 * kHalfW + 3) / kCell) + 1;
        ny = static_cast<int>((kTop - kFloorTop + 13) / kCell) + 1;
        cells.resize(static_cast<size_t>(nx * ny));
        for (size_t i = 0; i < solids.size(); ++i) {
            Vec2 lo = solids[i].poly.v[0], hi = solids[i].poly.v[2];
            for (int y = Cell(lo.y - origin.y, ny); y <= Cell(hi.y - origin.y, ny); ++y)
                for (int x = Cell(lo.x - origin.x, nx); x <= Cell(hi.x - origin.x, nx); ++x)
                    cells[static_cast<size_t>(y * nx + x)].push_back(static_cast<int>(i));
        }
        stamp.assign(solids.size(), -1);
        near.reserve(solids.size());
        hits.reserve(4096);
        for (const Launch& s : Launches(n, seed)) balls.push_back({{s.x, kLauncherY}, Dir(s.angle) * kSpeed, 0});
    }
    static int Cell(float d, int n) { return std::clamp(static_cast<int>(d / kCell), 0, n - 1); }

    void Gather(Vec2 lo, Vec2 hi) {
        near.clear();
        ++query;
        for (int y = Cell(lo.y - origin.y, ny); y <= Cell(hi.y - origin.y, ny); ++y)
            for (int x = Cell(lo.x - origin.x, nx); x <= Cell(hi.x - origin.x, nx); ++x)
                for (int i : cells[static_cast<size_t>(y * nx + x)])
                    if (stamp[static_cast<size_t>(i)] != query && solids[static_cast<size_t>(i)].alive) {
                        stamp[static_cast<size_t>(i)] = query;
                        near.push_back(i);
                    }
    }
    void Move(Ball& b, int index) {
        const float speed = b.v.Length(), move = speed * kDt, reach = move + kRadius + 0.05f;
        Gather(b.p - Vec2{reach, reach}, b.p + Vec2{reach, reach});
        Vec2 dir = b.v / speed;
        float rest = move;
        for (int bounce = 0; rest > 0 && bounce < 8; ++bounce) {
            const Vec2 m = dir * rest;
            float best = 2, t;
            Vec2 n{}, nn;
            int hit = -1;
            for (int i : near)
                if (sweep::SweepPolygon(solids[static_cast<size_t>(i)].poly, b.p, m, kRadius, t, nn) && t < best) {
                    best = t;
                    n = nn;
                    hit = i;
                }
            if (hit < 0) {
                b.p += m;
                break;
            }
            b.p += m * best;
            hits.push_back({index, hit});
            dir = sweep::Reflect(dir, n);
            b.p += n * 1e-5f;
            rest *= 1 - best;
        }
        b.v = Body::HeldVelocity(dir * speed, kSpeed, kMinVertical);
        std::uint32_t inside = 0;
        for (size_t k = 0; k < sensors.size(); ++k) {
            const Sensor& s = sensors[k];
            if (s.circle ? sweep::Overlaps(s.c, s.r, b.p, kRadius) : sweep::Overlaps(s.poly, b.p, kRadius))
                inside |= 1u << k;
        }
        enters += __builtin_popcount(inside & ~b.inside);
        b.inside = inside;
    }
    void Step(long step) {
        hits.clear();
        for (size_t i = 0; i < balls.size(); ++i) Move(balls[i], static_cast<int>(i));
        for (const auto& [ball, i] : hits) {
            Solid& s = solids[static_cast<size_t>(i)];
            if (!s.alive) continue;  // broken earlier in this step: the rest are dropped
            ++delivered;
            if (s.brick && --s.health <= 0) {
                s.alive = false;
                s.brokenAt = step;
            }
        }
        for (Solid& s : solids)
            if (s.brick && !s.alive && step - s.brokenAt >= kRespawnSteps) {
                s.alive = true;
                s.health = kBrickHealth;
            }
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
    std::printf("ball solver against Box2D and against a minimal grid sweep, the play field, %d measured steps\n"
                "of %.2f s after %d warm-up; medians of one fixed step in microseconds\n\n",
                steps, kDt, warmup);
    std::printf("%6s %10s %10s %10s %8s %8s %9s %9s %27s %7s %8s\n", "balls", "engine_us", "grid_us", "box2d_us",
                "e/grid", "e/box2d", "us/ball e", "us/ball g", "hits/step e / grid / box2d", "allocs", "escaped");
    struct Row {
        int n;
        double ratio, grid, perBall;
    };
    std::vector<Row> rows;
    for (int n : {50, 300, 1000, 3000}) {
        const unsigned seed = 11u + static_cast<unsigned>(n);
        EngineField eng(n, seed);
        RawField raw(n, seed);
        GridField grid(n, seed);
        std::vector<double> te, tr, tg;
        te.reserve(static_cast<size_t>(steps));
        tr.reserve(static_cast<size_t>(steps));
        tg.reserve(static_cast<size_t>(steps));
        long allocs = 0;
        BenchBall::hits = 0;
        long rawHits0 = 0, gridHits0 = 0;
        for (int i = 0; i < warmup + steps; ++i) {
            if (i == warmup) {
                BenchBall::hits = 0;
                rawHits0 = raw.hits;
                gridHits0 = grid.delivered;
            }
            double a = 0, b = 0, g = 0;
            long engineAllocs = 0;
            auto engineStep = [&] {
                const long before = bench::Allocations();
                a = Micros([&] { eng.Step(i); });
                engineAllocs = bench::Allocations() - before;
            };
            auto rawStep = [&] { b = Micros([&] { raw.Step(i); }); };
            auto gridStep = [&] { g = Micros([&] { grid.Step(i); }); };
            switch (i % 3) {  // rotate which goes first, so none always gets the warmer cache
                case 0: engineStep(); gridStep(); rawStep(); break;
                case 1: gridStep(); rawStep(); engineStep(); break;
                default: rawStep(); engineStep(); gridStep(); break;
            }
            if (i >= warmup) {
                allocs += engineAllocs;
                te.push_back(a);
                tr.push_back(b);
                tg.push_back(g);
            }
        }
        int escaped = 0;
        for (BenchBall* ball : World::Instance().FindAll<BenchBall>()) {
            const Vec3 p = ball->transform()->position();
            escaped += std::fabs(p.x) > kHalfW || p.y > kTop || p.y < kFloorTop;
        }
        const double me = Median(te), mr = Median(tr), mg = Median(tg);
        char hits[64];
        std::snprintf(hits, sizeof hits, "%.1f / %.1f / %.1f", static_cast<double>(BenchBall::hits) / steps,
                      static_cast<double>(grid.delivered - gridHits0) / steps,
                      static_cast<double>(raw.hits - rawHits0) / steps);
        std::printf("%6d %10.1f %10.1f %10.1f %8.2f %8.3f %9.3f %9.3f %27s %7ld %4d/%-3d\n", n, me, mg, mr, me / mg,
                    me / mr, me / n, mg / n, hits, allocs, escaped, raw.Outside());
        rows.push_back({n, me / mr, me / mg, me / n});
    }
    auto at = [&](int n) {
        for (const Row& r : rows)
            if (r.n == n) return r;
        return Row{};
    };
    const double growth = at(3000).perBall / at(300).perBall;
    auto met = [](bool ok) { return ok ? "met" : "NOT met"; };
    std::printf("\n(e/grid = engine / minimal grid sweep; e/box2d = engine / Box2D; us/ball = the median step over the\n"
                " balls; hits/step = ball contacts per step; allocs = heap allocations in the engine's measured steps;\n"
                " escaped = balls outside the field, engine/Box2D)\n");
    std::printf("targets: within 2x of the grid sweep at 1000 balls: %s (%.2f), at 3000: %s (%.2f);\n"
                "1000 balls <= 1/10 of Box2D: %s (%.3f); 3000 balls <= 1/20: %s (%.3f);\n"
                "linear: cost per ball at 3000 is %.2fx that at 300\n",
                met(at(1000).grid <= 2), at(1000).grid, met(at(3000).grid <= 2), at(3000).grid, met(at(1000).ratio <= 0.1),
                at(1000).ratio, met(at(3000).ratio <= 0.05), at(3000).ratio, growth);
    return 0;
}
