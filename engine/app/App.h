#pragma once
// The main loop. One frame, in this order:
//   input → fixed steps (OnFixedUpdate, physics step, contact calls) → OnUpdate →
//   routines → tweens → OnLateUpdate → deferred destroys → scene activation → render.
// Windowed: real clock, capped frame rate, a stall is clamped to 1/3 s of game time.
// Headless: a virtual clock of exactly 1/60 s per frame (1/N with --fps N), as fast as
// the machine allows; only frames that a screenshot asks for are drawn (unless --render-all).
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/core/Module.h"
#include "engine/core/ModuleHost.h"
#include "engine/store/Store.h"

namespace engine {

class Scene;

class App final : public ModuleHost {
public:
    explicit App(AppConfig cfg);
    ~App();
    static App* Instance();
    // Counts apps started in this process; state kept across apps (tests) can tell a new run.
    static int Generation();

    // Opens the store, seeds the random stream, starts the modules and the first scene.
    bool Init(const std::string& firstScene);
    int Run();                   // until Quit() or the configured seconds; returns the exit code
    void Frame();                // one frame on the app's clock
    double headlessDt() const;   // length of a headless frame
    void Frame(double realDt);   // one frame of the given real length
    void Quit(int code = 0) override { quit_ = true; exitCode_ = code; }
    bool QuitRequested() const { return quit_; }
    void Shutdown();

    const AppConfig& config() const override { return cfg_; }
    AppConfig& config() { return cfg_; }
    engine::Store& store() override { return store_; }
    bool headless() const override { return cfg_.headless; }
    std::string dataDir() const { return dataDir_; }

    void AddModule(std::unique_ptr<Module> m);
    template <class T> T* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    // Draws the current state now and saves it (any mode). False if nothing can draw.
    bool Screenshot(const std::string& path);
    int targetFrameRate = 60;  // windowed frame cap (Device sets it)
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    int TargetFrameRate() const override { return targetFrameRate; }
    // Called between fixed steps, before each one begins: where recorded input is fed back
    // so that it lands between the same two steps it was given between. Whoever sets it
    // clears it before it goes.
    std::function<void()> beforeFixedStep;
    void SetRenderWanted() { renderWanted_ = true; }

private:
    void OpenLog();  // --log-level, and the log file of this run
    void FixedSteps();
    void TakeDueScreenshots();
    void TraceHeap();  // --trace-heap: one line as a scene becomes active

    AppConfig cfg_;
    engine::Store store_;
    std::string dataDir_;
    std::vector<std::unique_ptr<Module>> modules_;
    double fixedAcc_ = 0;
    bool quit_ = false;
    bool shutDown_ = false;
    bool renderWanted_ = false;
    const Scene* heapScene_ = nullptr;  // the scene of the last heap line
    int exitCode_ = 0;
};

}  // namespace engine
