// Heap allocations per frame once a scene is warm, counted at the C allocator (BenchKit.h),
// so SDL's and the libraries' allocations count too; after a warm-up the frames are
// counted, then frames are recorded with call stacks and the distinct allocation sites
// are printed, most frequent first.
//
//   bench_alloc_bench                       every scene below, logic only
//   bench_alloc_bench examples/Render draw  one scene, drawing every frame too
//
// Scenes: "idle" (objects, routines, tweens, no modules' content), "text" (24 labels and
// 60 world numbers, every one changed every frame, drawn), examples/Render (300 balls and
// world drawables), examples/Ui, 3_Play with the autoplay bot.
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
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/tween/Tween.h"
#include "game/GameSetup.h"

namespace {

using namespace engine;

struct Idle : Component {
    int n = 0;
    void OnUpdate() override { ++n; }
};

// Every label and number gets a new string each frame, as a counting score does.
struct Counting : Component {
    std::vector<Text*> labels;
    std::vector<WorldText*> numbers;
    int n = 0;
    void OnUpdate() override {
        char b[32];
        ++n;
        for (size_t i = 0; i < labels.size(); ++i) {
            std::snprintf(b, sizeof b, "Score %d", n * 37 + static_cast<int>(i) * 1013);
            labels[i]->SetText(b);
        }
        for (size_t i = 0; i < numbers.size(); ++i) {
            std::snprintf(b, sizeof b, "%d", (n + static_cast<int>(i) * 7) % 1000);
            numbers[i]->SetText(b);
        }
    }
};

void BuildText() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->Add<Camera>()->size = 8;
    Canvas* canvas = Canvas::Create("Canvas");
    auto* counting = canvas->gameObject()->Add<Counting>();
    for (int i = 0; i < 24; ++i) {
        Text* t = UiFactory::Label(canvas->rootRect(), "Label", "Score 0", 28 + i % 3 * 8, Color{1, 1, 1, 1}, i % 2 == 0,
                                   Text::Align::MiddleCenter, {300, 48});
        t->rect()->Place({0.5f, 1}, {0.5f, 1}, {(i % 2) * 320.f - 160, -40.f - i / 2 * 56}, {300, 48});
        t->SetWrap(false);
        counting->labels.push_back(t);
    }
    for (int i = 0; i < 60; ++i) {
        GameObject* go = GameObject::Create("Number");
        go->transform()->SetPosition({(i % 5) * 1.6f - 3.2f, (i / 5) * 0.55f - 7.5f});
        auto* w = go->Add<WorldText>("0", 0.45f, Color{1, 1, 1, 1});
        w->bold = true;
        counting->numbers.push_back(w);
    }
}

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
    const bool own = scene == "idle" || scene == "text";  // built here, not registered
    if (scene != "idle") InstallModules(app);
    Log::SetPrintLevel(LogLevel::Error);
    if (!app.Init(own ? "" : scene)) {
        std::printf("%s: cannot start\n", scene.c_str());
        return;
    }
    if (scene == "text") BuildText();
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
    for (const char* s : {"text", "examples/Render", "examples/Ui"}) Run(s, true);
    return 0;
}
