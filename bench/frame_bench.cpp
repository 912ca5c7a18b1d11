// Whole-frame cost with rendering: physics, contact delivery and drawing to the offscreen
// target, with 50, 300 and 1000 balls in flight in a field of 50 numbered bricks.
//
// Beside each run, a raw b2World holds the same bodies (same launches, materials, density,
// filtering and the engine's speed hold) and is stepped in the same run, as many steps
// after each engine frame as that frame made. The engine's physics step is timed inside
// the real frames by two modules wrapped around the installed ones (only the physics
// module has a fixed step), so "step ratio" compares one fixed step with one fixed step,
// the same thing bench_physics_bench measures.
//
//   bench_frame_bench [frames] [balls]   (default 300 measured frames; 50, 300 and 1000 balls)
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Box2dReference.h"
#include "engine/app/App.h"
#include "engine/core/Module.h"
#include "engine/app/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kHalfW = 3.6f, kHalfH = 6.4f, kRadius = 0.1f, kSpeed = 13.f, kMinVertical = 0.05f;

struct Box {
    float x, y, w, h;
};
std::vector<Box> Walls() {
    return {{-kHalfW - 0.25f, 0, 0.5f, 2 * kHalfH + 1}, {kHalfW + 0.25f, 0, 0.5f, 2 * kHalfH + 1},
            {0, -kHalfH - 0.25f, 2 * kHalfW + 1, 0.5f}, {0, kHalfH + 0.25f, 2 * kHalfW + 1, 0.5f}};
}
// 9 rows x 7 columns with every fifth cell open: 50 bricks.
std::vector<Box> Bricks() {
    std::vector<Box> b;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c)
            if ((r * 7 + c) % 5 != 0) b.push_back({-3.0f + c * 1.0f, 5.5f - r * 1.0f, 0.9f, 0.9f});
    return b;
}

struct Launch {
    float x, y, angle;  // radians
};
// Both worlds start from this list, so they hold the same balls in the same places.
std::vector<Launch> g_launches;
std::vector<Launch> Launches(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(-3.f, 3.f), uy(-6.f, -1.f), ua(20.f * kDeg2Rad, 160.f * kDeg2Rad);
    std::vector<Launch> l(n);
    for (auto& b : l) b = {ux(rng), uy(rng), ua(rng)};
    return l;
}

void BuildScene() {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->Add<Camera>()->size = kHalfH;
    int ballLayer = Layers::Add("BenchBall");
    Layers::SetCollides(ballLayer, ballLayer, false);
    for (auto& w : Walls()) {
        auto* g = GameObject::Create("Wall");
        g->transform()->SetPosition({w.x, w.y});
        g->Add<BoxShape>(Vec2{w.w, w.h})->SetMaterial(PhysicsMaterial::Bounce());
    }
    auto tile = ProceduralArt::RoundedRect(90, 90, 14, Color{1, 1, 1, 1}, {}, 100);
    int n = 1;
    for (auto& b : Bricks()) {
        auto* g = GameObject::Create("Brick");
        g->transform()->SetPosition({b.x, b.y});
        g->Add<BoxShape>(Vec2{b.w, b.h})->SetMaterial(PhysicsMaterial::Bounce());
        g->Add<SpriteRenderer>(tile, Color::RGB(0x1f9e8a));
        auto* t = GameObject::Create("Number", g->transform())->Add<WorldText>(std::to_string(n++), 0.4f);
        t->sortingOrder = 1;
    }
    auto dot = ProceduralArt::Circle(20, Color{1, 1, 1, 1}, 100);
    for (const Launch& l : g_launches) {
        auto* g = GameObject::Create("Ball");
        g->SetLayer(ballLayer);
        g->transform()->SetPosition({l.x, l.y});
        auto* body = g->Add<Body>(BodyType::Dynamic);
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        body->SetConstantSpeed(kSpeed, kMinVertical);
        g->Add<CircleShape>(kRadius)->SetMaterial(PhysicsMaterial::Bounce());
        body->SetVelocity({kSpeed * std::cos(l.angle), kSpeed * std::sin(l.angle)});
        g->Add<SpriteRenderer>(dot)->sortingOrder = 2;
    }
}

// The span from the first module's fixed step to the last one's is the physics step.
struct StepTimes {
    Clock::time_point start;
    std::vector<double> us;
    std::vector<int> contacts;  // Box2D contacts after each step
    const b2World* world = nullptr;
};
class StepStart : public Module {
public:
    explicit StepStart(StepTimes* t) : t_(t) {}
    const char* Name() const override { return "BenchStepStart"; }
    void FixedStep(float) override { t_->start = Clock::now(); }

private:
    StepTimes* t_;
};
class StepStop : public Module {
public:
    explicit StepStop(StepTimes* t) : t_(t) {}
    const char* Name() const override { return "BenchStepStop"; }
    void FixedStep(float) override {
        t_->us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t_->start).count());
        t_->contacts.push_back(t_->world->GetContactCount());
    }

private:
    StepTimes* t_;
};

// The same bodies in a bare b2World: what the engine's scene asks Box2D for, nothing more.
struct RawWorld {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> balls;

    RawWorld() {
        for (auto& w : Walls()) bench::AddBox(world, w.x, w.y, w.w, w.h);
        for (auto& b : Bricks()) bench::AddBox(world, b.x, b.y, b.w, b.h);
        // Balls pass through balls by a shared negative group.
        const bench::BallSetup ball{kRadius, bench::Filter(1, 0xFFFF, -1), /*fixedRotation=*/true, /*allowSleep=*/true};
        for (const Launch& l : g_launches) {
            b2Body* body = bench::AddBall(world, {l.x, l.y}, ball);
            body->SetLinearVelocity({kSpeed * std::cos(l.angle), kSpeed * std::sin(l.angle)});
            balls.push_back(body);
        }
    }
    // One fixed step and the engine's speed hold (rescale, nudge off level).
    void Step() {
        world.Step(Time::fixedStep, PhysicsModule::kVelocityIterations, PhysicsModule::kPositionIterations);
        bench::HoldSpeed(balls, kSpeed, kMinVertical);
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetPrintLevel(LogLevel::Warning);
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int warmup = 30;
    std::vector<int> sizes = {50, 300, 1000};
    if (argc > 2) sizes = {std::max(1, std::atoi(argv[2]))};
    Scenes::Register("bench/Frame", BuildScene);
    std::printf("%d measured frames of 1/60 s after %d warm-up; fixed step %.2f s; medians in microseconds\n",
                frames, warmup, Time::fixedStep);
    std::printf("%6s %5s %10s %10s %11s %10s %10s %7s %15s\n", "balls", "draw", "frame", "frame_max", "steps/frame",
                "eng_step", "raw_step", "ratio", "b2 contacts e/r");
    bool ok = true;
    for (int balls : sizes)
        for (bool draw : {false, true}) {
            g_launches = Launches(balls, 7u + balls);
            StepTimes steps;
            AppConfig cfg;
            cfg.headless = true;
            cfg.renderAll = draw;
            cfg.dataDir = "/tmp/volley-bench-frame";
            App app(cfg);
            app.AddModule(std::make_unique<StepStart>(&steps));
            InstallModules(app);
            app.AddModule(std::make_unique<StepStop>(&steps));
            steps.world = &app.GetModule<PhysicsModule>()->world();
            app.Init("bench/Frame");
            RawWorld raw;
            std::vector<double> frameUs, rawUs;
            std::vector<int> rawContacts;
            size_t measuredFrom = 0;
            // The raw world makes the same steps as the engine, one for one, right after the
            // frame that made them or (every other frame) right before the next one, so
            // neither side always runs on the cache the other just left.
            auto catchUp = [&] {
                while (rawContacts.size() < steps.us.size()) {
                    auto r0 = Clock::now();
                    raw.Step();
                    double r = std::chrono::duration<double, std::micro>(Clock::now() - r0).count();
                    if (rawContacts.size() >= measuredFrom) rawUs.push_back(r);
                    rawContacts.push_back(raw.world.GetContactCount());
                }
            };
            for (int i = 0; i < warmup + frames; ++i) {
                if (i % 2) catchUp();
                auto t0 = Clock::now();
                app.Frame();
                double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                if (i % 2 == 0) catchUp();
                if (i == warmup - 1) measuredFrom = steps.us.size();
                if (i >= warmup) frameUs.push_back(us);
            }
            catchUp();
            app.Shutdown();
            std::vector<double> engUs(steps.us.begin() + static_cast<long>(measuredFrom), steps.us.end());
            double contactsEngine = 0, contactsRaw = 0;
            for (size_t k = measuredFrom; k < steps.contacts.size(); ++k) {
                contactsEngine += steps.contacts[k];
                contactsRaw += rawContacts[k];
            }
            double frameMed = Median(frameUs), frameMax = *std::max_element(frameUs.begin(), frameUs.end());
            double eng = Median(engUs), rawMed = Median(rawUs), ratio = rawMed > 0 ? eng / rawMed : 0;
            double n = std::max<size_t>(1, engUs.size());
            char contacts[32];
            std::snprintf(contacts, sizeof contacts, "%.0f/%.0f", contactsEngine / n, contactsRaw / n);
            std::printf("%6d %5s %10.0f %10.0f %11.2f %10.1f %10.1f %7.2f %15s\n", balls, draw ? "yes" : "no",
                        frameMed, frameMax, static_cast<double>(engUs.size()) / frames, eng, rawMed, ratio, contacts);
            ok = ok && ratio <= 1.5;
        }
    std::printf("(frame = one whole engine frame: fixed steps, updates and, with draw = yes, rendering 540x960 with\n"
                " the headless software renderer, whose clear alone costs about 2 ms; eng_step = the engine's\n"
                " physics step inside those frames: push, Box2D step, write-back, speed hold, delivery;\n"
                " raw_step = Box2D step + speed hold of the raw world; b2 contacts = Box2D contacts per step)\n");
    std::printf("target: engine physics step within 1.5x of raw Box2D: %s\n", ok ? "met" : "NOT met");
    return 0;
}
