// Frame overhead of the runtime itself: 10,000 idle components, 1,000 routines and
// 1,000 tweens, next to an empty SDL frame (clear + present on the offscreen driver)
// measured in the same run. Prints medians in microseconds and their ratio.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Idle : Component {
    int n = 0;
    void OnUpdate() override { ++n; }
};

Routine Waiter() {
    for (;;) co_await Seconds(0.25);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
std::vector<double> Time(int frames, F&& frame) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return us;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int frames = 600;

    // Reference: an empty SDL frame.
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    auto sdl = Time(frames, [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(ren, 36, 28, 58, 255);
        SDL_RenderClear(ren);
        SDL_RenderPresent(ren);
    });
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();

    // Our runtime with no modules: objects, components, routines, tweens, the frame.
    AppConfig cfg;
    cfg.headless = true;
    cfg.dataDir = "/tmp/volley-bench-runtime";
    App app(cfg);
    app.Init("");
    std::vector<Idle*> idle;
    for (int i = 0; i < 10000; ++i) idle.push_back(GameObject::Create("idle")->Add<Idle>());
    for (int i = 0; i < 1000; ++i) idle[static_cast<size_t>(i)]->StartRoutine(Waiter());
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        tween::ToFloat([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.f, 1.f)
            .Loops(-1, LoopType::Yoyo);
    for (int i = 0; i < 10; ++i) app.Frame();  // warm up
    auto ours = Time(frames, [&] { app.Frame(); });
    app.Shutdown();

    double a = Median(sdl), b = Median(ours);
    std::printf("empty SDL frame          median %8.1f us\n", a);
    std::printf("runtime frame (10k comp, 1k routines, 1k tweens) median %8.1f us  worst %8.1f us\n", b,
                *std::max_element(ours.begin(), ours.end()));
    std::printf("ratio runtime / empty SDL frame: %.2f\n", b / a);
    return 0;
}
