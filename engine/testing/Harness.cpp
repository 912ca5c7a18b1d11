#include "engine/testing/Harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/app/Modules.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::testing {

Harness::Harness(HarnessOptions opts) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    engine::Log::SetPrintLevel(LogLevel::Warning);
    engine::Trace::SetCapture(true);
    engine::Trace::ClearCaptured();
    if (opts.dataDir.empty()) {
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
    app_ = std::make_unique<App>(cfg);
    if (opts.modules) InstallModules(*app_);
    app_->Init(opts.scene);
}

Harness::~Harness() {
    app_->Shutdown();
    app_.reset();
    engine::Trace::SetCapture(false);
    engine::Log::SetCapture(false);
    engine::Log::SetPrintLevel(LogLevel::Info);
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Frame();
}

void Harness::Seconds(double s) {
    double end = Time::realNow() + s - 1e-9;
    while (Time::realNow() < end) app_->Frame();
}

bool Harness::RunUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    double end = Time::realNow() + timeoutSeconds;
    while (!pred()) {
        if (Time::realNow() >= end) return false;
        app_->Frame();
    }
    return true;
}

bool Harness::LoadScene(const std::string& name) { return Scenes::LoadNow(name); }

}  // namespace engine::testing
