// Play frame cost: a volley of N balls at turn N into the top four rows of a field (bricks
// numbered N and a pickup each), frame by frame through the whole game — input, fixed steps
// with the balls' contacts, bricks and pickups, routines, tweens — against a raw b2World
// holding the same walls, bricks and N Box2D balls launched on the same schedule at the
// same game speed, in the same run. Two volleys: 300 balls at turn 300 at 1x, and 1000
// balls at turn 1000 fast-forwarded at 3x (--speed 3: two or three physics steps a frame).
// A first volley warms the pools; the second one is measured. Heap allocations are counted
// per frame of the measured volley at the C allocator (BenchKit.h). Drawn frames are timed
// in volleys whose landing area is switched off, so every ball stays in flight: ten seconds
// of frames with all of them out, drawn as the window would get them (draw calls and
// present) against SDL's clear and present of the same window in the same run, at 540x960
// and 1080x1920, then five seconds drawn as SDL alone would draw them (see Draws). Such a
// volley is drawn twice: the first shows everything for the first time (only its
// allocations are printed), the second is the steady one that is measured. The engine
// draws every other frame in bands on its lanes (threads; the wall time per frame is what
// the target is about, the CPU time summed over the lanes is printed beside it) and the
// frames between call by call on one thread, as it drew before bands.
//
//   bench_play_bench [turn]     (headless; a turn runs only that volley, 1x below 1000, 3x from it)
//   PLAY_BENCH_DIRECT_ONLY=1    draws only the engine's way (for a profiler)
//   PLAY_BENCH_LANES=N          bands on N lanes (default: the engine's own choice)
//   PLAY_BENCH_DUMP=1           prints each drawn frame's time and allocations on standard error
//   PLAY_BENCH_SITES=1          lists where the engine's drawn frames allocate
//   PLAY_BENCH_SHOT=FILE        saves the 300th drawn frame of the volley in flight
//   PLAY_BENCH_SHOT_AT=N        ... or the Nth (204: the "LUCKY!" banner turning in)
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <time.h>

#include <SDL.h>

#include "bench/BenchKit.h"
#include "bench/Box2dReference.h"
#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/Harness.h"
#include "game/GameSetup.h"
#include "game/data/Data.h"
#include "game/play/Ball.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/GuideLine.h"

using Clock = std::chrono::steady_clock;
using game::PlayLayout;


namespace {

int kBalls = 300;
int kTurn = 300;
int kSpeed = 1;
int kWinW = 540, kWinH = 960;
constexpr int kRows = 4;
constexpr float kAngle = 80;  // a flat shot to the left
constexpr double kMaxVolley = 80;  // seconds of game time
constexpr int kBannerAt = 200;     // drawn frame of a held volley that shows the lucky banner

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Summary {
    double median = 0, p95 = 0, worst = 0, mean = 0;
};
Summary Summarise(std::vector<double> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    s.worst = v.back();
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    return s;
}

// The four top rows, five bricks each, the lower field open: a flat shot climbs the
// side walls for seconds, works among the bricks and climbs back down, so much of the
// volley is in flight at once.
void FullField() {
    auto* field = game::CtrBlock::instance();
    for (auto& r : std::vector<engine::Ref<game::BlockGroup>>(field->blockGroups))
        if (auto* row = r.Get()) row->Destory(true);
    game::CtrGame::instance()->turnCount = kTurn;  // six items a row above turn 300
    for (int pos = 0; pos < kRows; ++pos) field->SpwanBlock(pos, kTurn);
}

bool RunUntil(engine::testing::Harness& h, const std::function<bool()>& done, double seconds) {
    return h.RunUntil(done, seconds);
}

// The same bodies in a b2World of their own: walls, bricks, and balls that pass through
// each other, launched on the volley's schedule and held at the game's speed.
std::vector<double> RawWorld(const std::vector<b2Vec2>& bricks, b2Vec2 from, int frames) {
    b2World world({0, 0});
    auto box = [&](float x, float y, float w, float h) { bench::AddBox(world, x, y, w, h, bench::Filter(1)); };
    const float hw = PlayLayout::kHalfWidth;
    box(-hw - 0.5f, 0, 1, 16);
    box(hw + 0.5f, 0, 1, 16);
    box(0, PlayLayout::kTop + 0.5f, 2 * hw + 2, 1);
    box(0, PlayLayout::kLauncherY - 2.1f, 2 * hw + 2, 1);
    for (const b2Vec2& c : bricks) box(c.x, c.y, PlayLayout::kBrickSize, PlayLayout::kBrickSize);

    struct RawBall {
        b2Body* body;
        bool armed;
    };
    std::vector<RawBall> balls;
    balls.reserve(kBalls);
    const float a = kAngle * b2_pi / 180;
    const b2Vec2 dir{-std::sin(a), std::cos(a)};
    const float speed = PlayLayout::kBallSpeed, minV = PlayLayout::kMinVerticalFraction;
    const float landing = PlayLayout::kLauncherY - PlayLayout::kBallRadius - 0.01f;
    std::vector<double> times;
    double now = 0, acc = 0;
    int launched = 0;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        now += static_cast<double>(kSpeed) / 60;
        while (launched < kBalls && launched * 0.035 <= now + 1e-9) {
            b2Body* b = bench::AddBall(world, from, {PlayLayout::kBallRadius, bench::Filter(2, 1)});
            b->SetLinearVelocity(speed * dir);
            balls.push_back({b, false});
            ++launched;
        }
        acc += static_cast<double>(kSpeed) / 60;
        while (acc >= 0.02 - 1e-9) {
            acc -= 0.02;
            world.Step(0.02f, 8, 3);
            for (RawBall& rb : balls) {
                if (!rb.body) continue;
                bench::HoldSpeed(rb.body, speed, minV);
                if (rb.body->GetPosition().y > from.y + 0.5f) rb.armed = true;
                if (rb.armed && rb.body->GetPosition().y < landing) {
                    world.DestroyBody(rb.body);
                    rb.body = nullptr;
                }
            }
        }
        times.push_back(Ms(Clock::now() - t0));
    }
    return times;
}

}  // namespace

// The drawn frames of the measured volley, three ways each: the engine's drawing (upright
// copies, triangles and fills straight into the pixels, SoftwareTarget), every call
// through SDL's software renderer as before, and SDL's clear and present of the same
// window: the floor any drawing stands on. Each ends in the present.
struct Draws {
    // The floor after a frame in bands and after one drawn call by call: the frame's lines
    // lie in other cores' caches after bands, which makes SDL's clear dearer. The verdict
    // takes the cheaper of the two, the stricter reference.
    std::vector<double> direct, cpu, serial, sdl, floorAfterBands, floorAfterSerial;
    long allocs = 0, framesAllocating = 0, frames = 0;
    int lanes = 1;

    // The engine's frame (in bands on its lanes, or call by call on one), then the floor on
    // the same frame.
    void Measure(engine::RenderModule& render, bool banded) {
        const int lanesWanted = banded ? lanes : 1;
        render.drawLanes = lanesWanted;
        const long a0 = bench::Allocations();
        const bool record = std::getenv("PLAY_BENCH_SITES");  // where they come from, over every frame
        if (record && frames == 0) bench::StartRecording();
        else if (record) bench::ResumeRecording();
        const long long w0 = render.drawWorkerCpuNanos();
        const double c0 = ThreadCpuMs();
        auto t0 = Clock::now();
        render.Render();
        const auto t1 = Clock::now();
        const double c1 = ThreadCpuMs();
        const long made = bench::Allocations() - a0;  // before this bench's own lists grow
        if (record) bench::StopRecording();
        const double wall = Ms(t1 - t0);
        if (banded) {
            direct.push_back(wall);
            cpu.push_back(c1 - c0 + (render.drawWorkerCpuNanos() - w0) / 1e6);
        } else {
            serial.push_back(wall);
        }
        ++frames;
        if (std::getenv("PLAY_BENCH_DUMP"))
            std::fprintf(stderr, "frame %ld %s %.3f ms %ld allocations\n", frames, banded ? "bands " : "serial", wall,
                         made);
        allocs += made;
        framesAllocating += made > 0;
        SDL_Renderer* r = render.renderer();
        t0 = Clock::now();
        SDL_SetRenderDrawColor(r, 0x24, 0x1c, 0x3a, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        (banded && lanes > 1 ? floorAfterBands : floorAfterSerial).push_back(Ms(Clock::now() - t0));
    }
    // Every call through SDL, on frames of its own: drawn between the engine's frames, its
    // memory traffic would evict what the engine's next frame finds in the caches.
    void MeasureSdl(engine::RenderModule& render) {
        render.drawLanes = lanes;
        render.directSoftware = false;
        const auto t0 = Clock::now();
        render.Render();
        sdl.push_back(Ms(Clock::now() - t0));
        render.directSoftware = true;
    }
    static double P99(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
    }
    void PrintAllocations(const char* what) const {
        if (frames == 0) return;
        std::printf("  %s: %.2f; %ld of %ld frames allocate\n", what, static_cast<double>(allocs) / frames,
                    framesAllocating, frames);
    }
    void PrintFirstShow() const {
        if (direct.empty()) return;
        std::vector<double> all = direct;
        all.insert(all.end(), serial.begin(), serial.end());
        std::printf("  the same held volley drawn the first time, everything new on screen: median %.3f, p99 %.3f ms\n",
                    Summarise(all).median, P99(all));
        PrintAllocations("  its allocations per drawn frame");
    }
    void Print(int inFlight) const {
        if (direct.empty()) return;
        const bool afterSerial = floorAfterBands.empty() || P99(floorAfterSerial) <= P99(floorAfterBands);
        const std::vector<double>& floor = afterSerial ? floorAfterSerial : floorAfterBands;
        const Summary f = Summarise(floor);
        const double fp = P99(floor);
        std::printf("drawn frames at %dx%d, %d balls in flight (%zu + %zu, software; ms)  median      p99  p99/floor "
                    "p50/floor\n",
                    kWinW, kWinH, inFlight, direct.size(), serial.size());
        std::printf("  %-44s %8.3f %8.3f %8s %8s\n",
                    floorAfterBands.empty() ? "SDL clear + present (the floor)"
                    : afterSerial           ? "SDL clear + present, after call by call"
                                            : "SDL clear + present, after bands",
                    f.median, fp, "1.00", "1.00");
        if (!floorAfterBands.empty()) {
            const std::vector<double>& other = afterSerial ? floorAfterBands : floorAfterSerial;
            std::printf("    %-42s %8.3f %8.3f   (the floor: the cheaper at p99)\n",
                        afterSerial ? "the same after frames in bands" : "the same after frames call by call",
                        Summarise(other).median, P99(other));
        }
        char bands[64];
        if (lanes > 1) std::snprintf(bands, sizeof bands, "engine drawing, in bands on %d lanes (wall)", lanes);
        else std::snprintf(bands, sizeof bands, "engine drawing, one lane, call by call");
        auto row = [&](const char* what, const std::vector<double>& v) {
            if (!v.empty())
                std::printf("  %-44s %8.3f %8.3f %8.2f %8.2f\n", what, Summarise(v).median, P99(v), P99(v) / fp,
                            Summarise(v).median / f.median);
        };
        row(bands, direct);
        row("  the same, CPU time summed over the lanes", cpu);
        row("engine drawing, call by call on one thread", serial);
        row("every call through SDL", sdl);
        PrintAllocations("allocations per steady drawn frame (direct)");
        if (std::getenv("PLAY_BENCH_SITES")) bench::ReportAllocationSites(static_cast<int>(frames));
        std::printf("target: p99 drawing (wall, %d lanes) within 5x clear + present: %s\n", lanes,
                    P99(direct) <= 5 * fp ? "met" : "NOT met");
        std::printf("target: no heap allocation in a steady drawn frame: %s\n", framesAllocating == 0 ? "met" : "NOT met");
    }
};

int RunVolley();

int main(int argc, char** argv) {
    const int only = argc > 1 ? std::atoi(argv[1]) : 0;
    int rc = 0;
    // 300 balls at both phone sizes; 1000 fast-forwarded at the small one.
    const struct {
        int turn, w, h;
    } runs[] = {{300, 540, 960}, {300, 1080, 1920}, {1000, 540, 960}};
    for (auto run : runs) {
        if (only > 0 && run.turn != only) continue;
        kBalls = kTurn = run.turn;
        kSpeed = run.turn >= 1000 ? 3 : 1;
        kWinW = run.w;
        kWinH = run.h;
        rc |= RunVolley();
    }
    if (only > 0 && only != 300 && only != 1000) {
        kBalls = kTurn = only;
        kSpeed = only >= 1000 ? 3 : 1;
        rc |= RunVolley();
    }
    return rc;
}

int RunVolley() {
    game::Setup();
    engine::testing::Harness h({.scene = game::Data::scene_play,
                                .extra = {{"speed", std::to_string(kSpeed)}},
                                .windowW = kWinW,
                                .windowH = kWinH});
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Trace::SetCapture(false);  // a player's run keeps no trace in memory
    auto* game = game::CtrGame::instance();
    auto* player = game::Player::instance();
    auto open = [&] { return !game->IsLock(); };
    if (!game || !player || !RunUntil(h, open, 5)) {
        std::fprintf(stderr, "the play scene did not open\n");
        return 1;
    }

    Draws draws;
    auto fire = [&] {  // a fresh field, then the whole volley at the flat angle
        FullField();
        h.Seconds(0.3);
        player->ballMaxCount = kBalls;
        player->SetBallCount(kBalls);
        player->guideLine->transform()->SetRotation(kAngle);
        player->ShotBall();
    };
    auto volley = [&](bool measure, std::vector<double>* frame, std::vector<long>* allocs, int* maxActive) {
        fire();
        const double end = engine::Time::now() + kMaxVolley;
        auto* render = engine::RenderModule::Instance();
        while (!player->activeBall.empty() && engine::Time::now() < end) {
            const long a0 = bench::Allocations();
            const auto t0 = Clock::now();
            h.Frames(1);
            const auto t1 = Clock::now();
            const long a1 = bench::Allocations();
            if (render && !measure) render->Render();  // the first draws upload the art
            if (measure) {
                frame->push_back(Ms(t1 - t0));
                allocs->push_back(a1 - a0);
                *maxActive = std::max(*maxActive, static_cast<int>(player->activeBall.size()));
            }
        }
        if (!player->activeBall.empty()) game::CtrUI::instance()->Click_ReturnBall();
        RunUntil(h, open, 10);
    };

    std::vector<double> frames;
    std::vector<long> allocs;
    int maxActive = 0;
    volley(false, nullptr, nullptr, &maxActive);  // warms the pools: 250 more balls
    {
        // However many the warm-up had out at once, the pool now holds a ball for every launch.
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < kBalls; ++i) out.push_back(game::PoolManager::Spawn(player->selectBall, {0, -20, 0}, 0));
        for (engine::GameObject* b : out) game::PoolManager::Despawn(b, 0);
    }
    // The measured volley; its field is what the raw world gets.
    std::vector<b2Vec2> bricks;
    FullField();
    for (auto& r : game::CtrBlock::instance()->blockGroups)
        for (auto& item : r->blockBases)
            if (!item->isBall) {
                engine::Vec3 p = item->transform()->position();
                bricks.push_back({p.x, p.y - PlayLayout::kSpawnLift});  // where it settles
            }
    const engine::Vec3 from = player->guideLine->transform()->position();
    volley(true, &frames, &allocs, &maxActive);

    std::vector<double> raw = RawWorld(bricks, {from.x, from.y}, static_cast<int>(frames.size()));

    // Drawing, with the whole volley in flight: no landing area, so the balls bounce on the
    // floor and stay out. Once the last one is out, ten seconds of frames are drawn.
    int inFlight = 0;
    auto* render = engine::RenderModule::Instance();
    engine::GameObject* landing = h.Find("InTrigger");
    // Two held volleys: the first shows everything for the first time (copies being kept,
    // the banner's font and art); the second is measured, as play looks from then on.
    Draws firstShow;
    if (render) {
        const char* lanes = std::getenv("PLAY_BENCH_LANES");
        draws.lanes = firstShow.lanes = std::max(1, lanes ? std::atoi(lanes) : render->drawLanes);
    }
    if (render && landing && kSpeed == 1) {
        auto allOut = [&] { return static_cast<int>(player->activeBall.size()) >= kBalls; };
        for (Draws* into : {&firstShow, &draws}) {
            const bool measured = into == &draws;
            // A plain volley first: the turn that follows it shows the banners again.
            if (measured) volley(false, nullptr, nullptr, &maxActive);
            fire();
            landing->SetActive(false);
            RunUntil(h, allOut, kBalls * 0.035 + 5);
            render->Render();  // art that the volley shows for the first time
            for (int f = 0; f < 600 && allOut(); ++f) {
                // The "LUCKY!" banner, the HUD's heaviest moment (a large plate turning in), at
                // the same point of both volleys whatever the combos do: the game's own call.
                if (f == kBannerAt) game::CtrUI::instance()->LuckyBonus();
                h.Frames(1);
                into->Measure(*render, f % 2 == 0 || into->lanes == 1);
                const char* at = std::getenv("PLAY_BENCH_SHOT_AT");
                if (measured && f == (at ? std::atoi(at) : 300) && std::getenv("PLAY_BENCH_SHOT"))
                    render->Screenshot(std::getenv("PLAY_BENCH_SHOT"));
            }
            for (int f = 0; measured && f < 300 && allOut() && !std::getenv("PLAY_BENCH_DIRECT_ONLY"); ++f) {
                h.Frames(1);
                into->MeasureSdl(*render);
            }
            inFlight = static_cast<int>(player->activeBall.size());
            render->drawLanes = into->lanes;
            landing->SetActive(true);
            game::CtrUI::instance()->Click_ReturnBall();
            RunUntil(h, open, 10);
        }
    }

    const Summary g = Summarise(frames), r = Summarise(raw);
    std::vector<double> af(allocs.begin(), allocs.end());
    const Summary a = Summarise(af);
    long total = 0, withAny = 0;
    for (long n : allocs) {
        total += n;
        withAny += n > 0;
    }
    std::printf("\nvolley of %d balls at turn %d at %dx, %zu bricks, %zu frames (%.1f s), up to %d balls in flight\n",
                kBalls, kTurn, kSpeed, bricks.size(), frames.size(), frames.size() / 60.0, maxActive);
    std::printf("%-28s %9s %9s %9s %9s\n", "per frame (ms)", "median", "p95", "worst", "mean");
    std::printf("%-28s %9.3f %9.3f %9.3f %9.3f\n", "game frame (no drawing)", g.median, g.p95, g.worst, g.mean);
    std::printf("%-28s %9.3f %9.3f %9.3f %9.3f\n", "raw Box2D, same bodies", r.median, r.p95, r.worst, r.mean);
    std::printf("%-28s %9.3f %9.3f\n", "ratio game / raw Box2D", g.median / r.median, g.mean / r.mean);
    draws.Print(inFlight);
    firstShow.PrintFirstShow();
    if (kSpeed > 1)
        std::printf("target: a %dx frame at turn %d under 4 ms (logic and physics, no drawing): %s (median %.2f, "
                    "mean %.2f ms)\n",
                    kSpeed, kTurn, g.median < 4 ? "met" : "NOT met", g.median, g.mean);
    std::printf("allocations per frame, warm pools: median %.0f, worst %.0f, mean %.2f; %ld in all, %ld of %zu frames "
                "allocate\n",
                a.median, a.worst, a.mean, total, withAny, allocs.size());
    return 0;
}
