/*
 * Runs an App without a window and drives it frame by frame from a test. The constructor sets up
 * capture, the data folder and the config before it builds and initialises the app; the destructor
 * undoes this in reverse. Input helpers inject an event and then step a frame, and the world and
 * name-based variants first turn their target into a screen point.
 */
#include "engine/testing/Harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/app/Modules.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRect.h"

namespace engine::testing {

Harness::Harness(HarnessOptions opts) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    engine::Log::SetPrintLevel(LogLevel::Warning);
    engine::Trace::SetCapture(true);
    engine::Trace::ClearCaptured();
    if (opts.dataDir.empty()) {
        // A writable array, because mkdtemp fills in the X's in place.
        char tmpl[] = "/tmp/volley-test-XXXXXX";
        char* d = mkdtemp(tmpl);
        dataDir_ = d ? d : "/tmp/volley-test";
        ownsDir_ = true;
    } else {
        dataDir_ = opts.dataDir;
    }
    AppConfig cfg;
    cfg.headless = true;
    cfg.dataDir = dataDir_;
    cfg.seed = opts.seed;
    cfg.seedGiven = true;
    cfg.extra = opts.extra;
    cfg.windowW = opts.windowW;
    cfg.windowH = opts.windowH;
    cfg.systemInput = opts.systemInput;
    app_ = std::make_unique<App>(cfg);
    if (opts.modules) InstallModules(*app_);
    // Comes after the modules are installed, which may provide the instance, and before Init opens
    // the scene.
    if (RenderModule* rm = RenderModule::Instance()) rm->SetAspectLimits(opts.minAspect, opts.maxAspect);
    app_->Init(opts.scene);
}

Harness::~Harness() {
    // Capture ends only once the app is gone, so messages from its shutdown are still caught, and
    // the folder is deleted last.
    app_->Shutdown();
    app_.reset();
    engine::Trace::SetCapture(false);
    engine::Log::SetCapture(false);
    engine::Log::SetPrintLevel(LogLevel::Info);
    if (ownsDir_) {
        // With an error code, a failed delete does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame();
}

void Harness::Seconds(double s) {
    // The small slack absorbs rounding in the clock: 0.5 s should take 30 frames, not a 31st
    // because the sum fell just short.
    double end = Time::realNow() + s - 1e-9;
    while (Time::realNow() < end) app_->Frame();
}

bool Harness::RunUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    double end = Time::realNow() + timeoutSeconds;
    // The condition is tested before the clock, so one that already holds runs no frame, and the
    // last frame's result still counts.
    while (!pred()) {
        if (Time::realNow() >= end) return false;
        app_->Frame();
    }
    return true;
}

bool Harness::LoadScene(const std::string& name) { return Scenes::LoadNow(name); }

void Harness::Press(Vec2 p) {
    Input::InjectPress(p.x, p.y);
    Frames(1);
}

void Harness::Drag(Vec2 p) {
    Input::InjectMove(p.x, p.y);
    Frames(1);
}

void Harness::Release(Vec2 p) {
    Input::InjectRelease(p.x, p.y);
    Frames(1);
}

Vec2 Harness::WorldToScreen(Vec2 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreen(Vec3{world.x, world.y, 0});
    Vec2 vp = Camera::CurrentViewport();
    return Camera::MakeView(nullptr, nullptr, static_cast<int>(vp.x), static_cast<int>(vp.y)).ToScreen(world);
}

void Harness::PressWorld(Vec2 w) { Press(WorldToScreen(w)); }
void Harness::DragWorld(Vec2 w) { Drag(WorldToScreen(w)); }
void Harness::ReleaseWorld(Vec2 w) { Release(WorldToScreen(w)); }

GameObject* Harness::Find(const std::string& nameOrPath) const { return World::Instance().FindObject(nameOrPath); }

bool Harness::ScreenCenterOf(const std::string& nameOrPath, Vec2& out) const {
    GameObject* go = Find(nameOrPath);
    UiRect* r = go ? go->Get<UiRect>() : nullptr;
    if (!r) return false;
    out = r->ScreenCenter();
    return true;
}

bool Harness::Click(const std::string& nameOrPath) {
    Vec2 c;
    // The centre is taken once, so the release lands there even if the press moves the element.
    if (!ScreenCenterOf(nameOrPath, c)) return false;
    Press(c);
    Release(c);
    return true;
}

void Harness::Type(const std::string& text) {
    std::string chunk;
    auto flush = [&] {
        if (!chunk.empty()) Input::InjectText(chunk);
        chunk.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '\b') {
            // Pending text goes in before the key to keep the order: "ab\bc" injects "ab",
            // Backspace, "c", all ahead of a single frame.
            flush();
            Input::InjectKey(c == '\n' ? Key::Return : Key::Backspace);
        } else {
            chunk += c;
        }
    }
    flush();
    Frames(1);
}

void Harness::Back() {
    Input::InjectBack();
    Frames(1);
}

}  // namespace engine::testing
