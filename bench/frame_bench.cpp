// Whole-frame cost with rendering: physics, contact delivery and drawing to the offscreen
// target, with 50, 300 and 1000 balls in flight in a field of 60 numbered bricks, next to
// a raw b2World of the same bodies stepped in the same run.
//
//   bench_frame_bench [frames]     (default 300 measured frames per size)
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Camera.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kHalfW = 3.6f, kHalfH = 6.4f, kRadius = 0.1f, kSpeed = 13.f;
int g_balls = 0;

struct Box {
    float x, y, w, h;
};
std::vector<Box> Walls() {
    return {{-kHalfW - 0.25f, 0, 0.5f, 2 * kHalfH + 1}, {kHalfW + 0.25f, 0, 0.5f, 2 * kHalfH + 1},
            {0, -kHalfH - 0.25f, 2 * kHalfW + 1, 0.5f}, {0, kHalfH + 0.25f, 2 * kHalfW + 1, 0.5f}};
}
std::vector<Box> Bricks() {
    std::vector<Box> b;
    for (int r = 0; r < 9 && b.size() < 60; ++r)
        for (int c = 0; c < 7 && b.size() < 60; ++c)
            if ((r * 7 + c) % 5 != 0) b.push_back({-3.0f + c * 1.0f, 5.5f - r * 1.0f, 0.9f, 0.9f});
    return b;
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
    for (int i = 0; i < g_balls; ++i) {
        auto* g = GameObject::Create("Ball");
        g->SetLayer(ballLayer);
        g->transform()->SetPosition({Random::Range(-3.f, 3.f), Random::Range(-6.f, -1.f)});
        auto* body = g->Add<Body>(BodyType::Dynamic);
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        body->SetConstantSpeed(kSpeed);
        g->Add<CircleShape>(kRadius)->SetMaterial(PhysicsMaterial::Bounce());
        float a = Random::Range(20.f, 160.f) * kDeg2Rad;
        body->SetVelocity({kSpeed * std::cos(a), kSpeed * std::sin(a)});
        g->Add<SpriteRenderer>(dot)->sortingOrder = 2;
    }
}

double RawBox2D(int balls, int steps) {
    b2World world({0, 0});
    auto addBox = [&](const Box& b) {
        b2BodyDef d;
        d.position.Set(b.x, b.y);
        b2Body* body = world.CreateBody(&d);
        b2PolygonShape s;
        s.SetAsBox(b.w / 2, b.h / 2);
        b2FixtureDef f;
        f.shape = &s;
        f.restitution = 1;
        f.friction = 0;
        body->CreateFixture(&f);
    };
    for (auto& w : Walls()) addBox(w);
    for (auto& b : Bricks()) addBox(b);
    std::vector<b2Body*> list;
    for (int i = 0; i < balls; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(Random::Range(-3.f, 3.f), Random::Range(-6.f, -1.f));
        d.fixedRotation = true;
        b2Body* body = world.CreateBody(&d);
        b2CircleShape c;
        c.m_radius = kRadius;
        b2FixtureDef f;
        f.shape = &c;
        f.restitution = 1;
        f.friction = 0;
        f.restitutionThreshold = 0;
        f.filter.groupIndex = -1;
        body->CreateFixture(&f);
        float a = Random::Range(20.f, 160.f) * kDeg2Rad;
        body->SetLinearVelocity({kSpeed * std::cos(a), kSpeed * std::sin(a)});
        list.push_back(body);
    }
    std::vector<double> us;
    for (int i = 0; i < steps; ++i) {
        auto t0 = Clock::now();
        world.Step(0.02f, 8, 3);
        for (b2Body* b : list) {  // the same speed hold the engine does
            b2Vec2 v = b->GetLinearVelocity();
            float l = v.Length();
            if (l > 1e-6f) b->SetLinearVelocity((kSpeed / l) * v);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetPrintLevel(LogLevel::Warning);
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    Scenes::Register("bench/Frame", BuildScene);
    std::printf("%6s %6s %14s %14s %14s %16s\n", "balls", "draw", "frame med us", "frame worst", "raw b2 step",
                "frame/raw step");
    for (int balls : {50, 300, 1000})
    for (bool draw : {false, true}) {
        g_balls = balls;
        AppConfig cfg;
        cfg.headless = true;
        cfg.renderAll = draw;
        cfg.dataDir = "/tmp/volley-bench-frame";
        App app(cfg);
        InstallModules(app);
        app.Init("bench/Frame");
        for (int i = 0; i < 30; ++i) app.Frame();
        std::vector<double> us;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            app.Frame();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        app.Shutdown();
        std::sort(us.begin(), us.end());
        double med = us[us.size() / 2], worst = us.back();
        // A 1/60 s frame holds 0.83 fixed steps on average; compare against one raw step.
        double raw = RawBox2D(balls, frames);
        std::printf("%6d %6s %14.0f %14.0f %14.0f %16.2f\n", balls, draw ? "yes" : "no", med, worst, raw, med / raw);
    }
    std::printf("(frame = the whole engine frame: physics + contacts, and with draw = yes rendering 540x960\n with the headless software renderer, whose clear alone costs about 2 ms)\n");
    return 0;
}
