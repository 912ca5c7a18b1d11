/*
 * Runs the game from start-up to teardown. Init starts the modules it has been given and loads the
 * first scene, Run repeats Frame until something quits or the time limit passes, and Shutdown
 * undoes it all, at the latest from the destructor. Modules must be added before Init; each stage
 * of a frame visits them in the order they were added, and teardown goes in reverse. Windowed and
 * headless runs share the same Frame and differ in the length of time passed in and in which
 * frames are drawn.
 */
#include "engine/app/App.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Trace.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/UserFolders.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
App* g_current = nullptr;
int g_generation = 0;
constexpr double kMaxFrameDt = 1.0 / 3.0;
}  // namespace

App::App(AppConfig cfg) : cfg_(std::move(cfg)) {
    g_current = this;
    ++g_generation;
}

int App::Generation() { return g_generation; }

App::~App() {
    Shutdown();
    // A later app may have taken the slot already, and it must stay reachable.
    if (g_current == this) g_current = nullptr;
}

App* App::Instance() { return g_current; }

void App::AddModule(std::unique_ptr<Module> m) { modules_.push_back(std::move(m)); }

void App::OpenLog() {
    LogLevel level = LogLevel::Info;
    // A level that does not parse leaves the log's level as it was.
    if (Log::ParseLevel(cfg_.logLevel, level)) Log::SetLevel(level);
    // A window's run keeps its log in the user's state folder; headless runs (tests, the
    // server's checks, tools) write one only where --log-file says.
    std::string file = cfg_.logFile;
    if (file.empty() && !cfg_.headless) {
        const std::string dir = UserFolders::State();
        if (dir.empty()) Log::Warning("Log: no home folder (HOME is not set); no log file this run");
        else file = dir + "/volley.log";
    }
    if (!file.empty() && Log::OpenFile(file)) Log::Info("Log: " + file);
}

// The log comes first so that later steps can report, and the store is open before any module
// starts. On false nothing is rolled back: Shutdown still visits every module, including one whose
// Init failed or was not reached.
bool App::Init(const std::string& firstScene) {
    OpenLog();
    Time::Reset();
    Random::Seed(cfg_.seed);
    Assets::ForgetLoggedMisses();
    if (!cfg_.traceFile.empty()) Trace::Open(cfg_.traceFile);
    Log::SetObserver([](const LogLine& l) {
        if (!Trace::Enabled()) return;
        Trace::Event("log", {{"level", Log::LevelName(l.level)}, {"text", l.text}});
    });
    dataDir_ = Store::ResolveDataDir(cfg_.dataDir);
    store_.Open(dataDir_);
    for (auto& m : modules_)
        if (!m->Init(*this)) {
            Log::Error(std::string("Module '") + m->Name() + "' failed to start");
            return false;
        }
    std::string scene = cfg_.scene.empty() ? firstScene : cfg_.scene;
    // The configured scene wins over the caller's. With both empty no scene is loaded and Init
    // still succeeds.
    if (!scene.empty() && !Scenes::LoadNow(scene)) {
        Log::Error("Cannot open the first scene '" + scene + "'");
        return false;
    }
    return true;
}

void App::FixedSteps() {
    fixedAcc_ += Time::delta();
    const double step = Time::fixedStep;
    // The tolerance keeps rounding from pushing a step that is due into the next frame; the
    // remainder may then be a hair below zero.
    while (fixedAcc_ >= step - 1e-9) {
        fixedAcc_ -= step;
        if (beforeFixedStep) beforeFixedStep();
        Time::BeginFixedStep();
        Time::SetInFixed(true);
        World::Instance().RunPendingStarts();
        World::Instance().CallFixedUpdate();
        for (auto& m : modules_) m->FixedStep(Time::fixedStep);
        Time::EndFixedStep();
        RoutineScheduler::Instance().TickFixed();
        Time::SetInFixed(false);
    }
}

// A rate below 1 falls back to 60, which also avoids dividing by zero.
double App::headlessDt() const { return 1.0 / (cfg_.headlessFps >= 1 ? cfg_.headlessFps : 60); }

void App::Frame() { Frame(headlessDt()); }

void App::Frame(double realDt) {
    World& w = World::Instance();
    w.SetInFrame(true);
    Time::BeginFrame(realDt);
    for (auto& m : modules_) m->PollInput();
    FixedSteps();
    // Starts are run again before each round of calls, so objects made by the fixed steps, or
    // further down by updates, routines and tweens, are started before their next callback.
    w.RunPendingStarts();
    w.CallUpdate();
    RoutineScheduler::Instance().Tick();
    TweenManager::Instance().Update(Time::delta(), Time::realDelta());
    w.RunPendingStarts();
    w.CallLateUpdate();
    w.ProcessDestroys();
    w.ProgressLoads();
    if (cfg_.traceHeap && w.ActiveScene() != heapScene_) TraceHeap();
    bool due = false;
    // The same test as in TakeDueScreenshots, so a due picture has its frame drawn first, even
    // headless.
    for (auto& s : cfg_.screenshots) due |= !s.done && Time::realNow() + 1e-9 >= s.at;
    if (!cfg_.headless || cfg_.renderAll || due || renderWanted_) {
        // Cleared before drawing, so a request made during Render counts for the next frame.
        renderWanted_ = false;
        for (auto& m : modules_) m->Render();
    }
    if (due) TakeDueScreenshots();
    for (auto& m : modules_) m->EndFrame();
    store_.Pump();  // writes that could not land yet are retried
    w.SetInFrame(false);
}

void App::TraceHeap() {
    // Taken where the old scene is gone and the new one built, so that a run's lines at the
    // same scene compare: what grows from one to the next is kept by something that survives.
    World& w = World::Instance();
    heapScene_ = w.ActiveScene();
    // glibc counts blocks inside its arenas and blocks mapped straight from the system separately;
    // large allocations can be in the second group, hence the sum below.
    const struct mallinfo2 m = mallinfo2();
    Trace::Event("heap", {{"scene", heapScene_->name},
                          {"bytes", m.uordblks + m.hblkhd},
                          {"objects", w.ObjectCount()},
                          {"components", w.ComponentCount()},
                          {"routines", RoutineScheduler::Instance().Count()},
                          {"tweens", TweenManager::Instance().ActiveCount()}});
}

void App::TakeDueScreenshots() {
    for (auto& s : cfg_.screenshots) {
        if (s.done || Time::realNow() + 1e-9 < s.at) continue;
        // Marked before the attempt, so a failure is logged once instead of being retried on each
        // later frame.
        s.done = true;
        bool ok = false;
        for (auto& m : modules_) ok = ok || m->Screenshot(s.file);
        // The module that drew it has logged why it could not write the file.
        if (ok) Log::Info("Screenshot " + s.file);
        else Log::Error("Screenshot " + s.file + " was not saved (nothing draws, or the file cannot be written)");
    }
}

bool App::Screenshot(const std::string& path) {
    for (auto& m : modules_) m->Render();
    for (auto& m : modules_)
        if (m->Screenshot(path)) return true;
    return false;
}

int App::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit_) {
        if (cfg_.headless) {
            Frame(headlessDt());
        } else {
            auto now = clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // After a 2 s stall the game moves on by a third of a second, which bounds the fixed
            // steps that one frame must catch up on.
            Frame(dt > kMaxFrameDt ? kMaxFrameDt : dt);
            if (targetFrameRate > 0) {
                // The deadline counts from the start of the frame, so its work is included: at 60
                // fps a 5 ms frame sleeps about 11.7 ms, and a late one does not sleep.
                auto next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
                std::this_thread::sleep_until(next);
            }
        }
        // Tested after the frame, so even a tiny limit gets one. Zero or a negative value means no
        // limit.
        if (cfg_.seconds > 0 && Time::realNow() + 1e-9 >= cfg_.seconds) break;
    }
    for (auto& s : cfg_.screenshots) {
        if (s.done) continue;
        char when[96];
        std::snprintf(when, sizeof when, " at %g s was not taken: the run ended at %g s", s.at, Time::realNow());
        Log::Warning("Screenshot " + s.file + when);
    }
    return exitCode_;
}

void App::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // The world goes first, while the modules its objects may use are still alive. The store
    // closes after the modules, and the log observer is removed before the trace it writes to.
    World::Instance().Reset();
    TweenManager::Instance().KillAll();
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) (*it)->Shutdown();
    modules_.clear();
    store_.Close();
    Log::SetObserver(nullptr);
    Trace::Close();
    Log::CloseFile();
}

}  // namespace engine
