// Heap allocations per frame once a scene is warm, counted at the C allocator (BenchKit.h),
// so SDL's and the libraries' allocations count too; after a warm-up the frames are
// counted, then frames are recorded with call stacks and the distinct allocation sites
// are printed, most frequent first.
//
//   bench_alloc_bench                       every scene below, logic only
//   bench_alloc_bench examples/Render draw  one scene, drawing every frame too
//
// Scenes: "idle" (objects, routines, tweens, no modules' content), examples/Render
// (300 balls and world drawables), examples/Ui, 3_Play with the autoplay bot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchKit.h"
#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/examples/Examples.h"
#include "engine/tween/Tween.h"
#include "game/GameSetup.h"

namespace {

using namespace engine;

struct Idle : Component {
    int n = 0;
    void OnUpdate() override { ++n; }
};

Routine Waiter() {
    for (;;) co_await Seconds(0.25);
}

void Run(const std::string& scene, bool draw) {
    AppConfig cfg;
    cfg.headless = true;
    cfg.renderAll = draw;
    cfg.dataDir = "/tmp/volley-bench-alloc";
    cfg.seed = 7;
    if (scene == "3_Play") cfg.extra["autoplay"] = "1";
    App app(cfg);
    if (scene != "idle") InstallModules(app);
    Log::SetPrintLevel(LogLevel::Error);
    if (!app.Init(scene == "idle" ? "" : scene)) {
        std::printf("%s: cannot start\n", scene.c_str());
        return;
    }
    if (scene == "idle") {
        std::vector<Idle*> idle;
        for (int i = 0; i < 2000; ++i) idle.push_back(GameObject::Create("idle")->Add<Idle>());
        for (int i = 0; i < 200; ++i) idle[static_cast<size_t>(i)]->StartRoutine(Waiter());
        static float values[200];
        for (int i = 0; i < 200; ++i)
            tween::ToFloat([i] { return values[i]; }, [i](float v) { values[i] = v; }, 1.f, 1.f)
                .Loops(-1, LoopType::Yoyo);
    }
    const int warm = 600, measured = 600;
    for (int i = 0; i < warm; ++i) app.Frame();
    const long count0 = bench::Allocations(), bytes0 = bench::AllocatedBytes();
    for (int i = 0; i < measured; ++i) app.Frame();
    const long count = bench::Allocations() - count0, bytes = bench::AllocatedBytes() - bytes0;
    std::printf("%-18s %s  %8.1f allocations/frame  %9.0f bytes/frame\n", scene.c_str(), draw ? "draw " : "logic",
                static_cast<double>(count) / measured, static_cast<double>(bytes) / measured);
    const int recorded = 120;
    bench::StartRecording();
    for (int i = 0; i < recorded; ++i) app.Frame();
    bench::StopRecording();
    bench::ReportAllocationSites(recorded);
    app.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::WarmUpStacks();
    game::Setup();
    examples::RegisterExamples();
    if (argc > 1) {
        Run(argv[1], argc > 2 && std::strcmp(argv[2], "draw") == 0);
        return 0;
    }
    for (const char* s : {"idle", "examples/Render", "examples/Ui", "3_Play"}) Run(s, false);
    for (const char* s : {"examples/Render", "examples/Ui"}) Run(s, true);
    return 0;
}
