/*
 * Runs a replay file from the command line, either as a headless check or as a show for a viewer.
 * Both uses read the file first, point the configuration at the play scene and hand the replay
 * over through ReplayMode. The check then builds and runs an App of its own, and afterwards reads
 * the verdict that ReplayDriver left in ReplayMode to form the JSON line and the exit code. The
 * show only prepares the configuration and leaves the running to its caller.
 */
#include "game/replay/ReplayCommand.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/PlatformModule.h"
#include "engine/ui/UiModule.h"
#include "game/data/Data.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayMode.h"

namespace game {
namespace {

// Verification draws nothing: a coarse clock costs fewer frames, and what decides a run
// runs on the fixed steps whatever the frame rate.
constexpr int kVerifyFps = 10;

// ordered_json keeps the keys in the order written here, so the claim and the outcome print in the
// same layout.
nlohmann::ordered_json OutcomeJson(const Replay::Outcome& o) {
    return {{"turn", o.turn}, {"score", o.score}, {"bricks", o.bricks}, {"combos", o.combos}};
}

int Refuse(const std::string& message) {
    nlohmann::ordered_json line = {{"event", "verify"}, {"error", message}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "volley --verify: %s\n", message.c_str());
    return 2;
}

// A store of its own: a verification never touches the player's data.
std::string TempDataDir() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    // mkdtemp replaces the six X in place and creates the folder, so pattern holds the real path
    // afterwards. The empty string tells Verify that this failed.
    std::string pattern = base + "/volley-verify-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

void ReplayCommand::RegisterOptions() {
    engine::CommandLine::Option watch{"replay", true, "show a replay file at normal speed (pause and fast-forward work)"};
    watch.valueName = "FILE";
    engine::CommandLine::AddOption(watch);
    engine::CommandLine::Option verify{"verify", true,
                                       "re-play a replay file headless and print one JSON line: exit 0 when it "
                                       "reaches its claim, 1 when it differs, 2 for a file that is not a sound replay"};
    verify.valueName = "FILE";
    engine::CommandLine::AddOption(verify);
}

int ReplayCommand::Verify(engine::AppConfig cfg) {
    auto replay = std::make_shared<Replay>();
    std::string error;
    if (!ReplayFormat::ReadFile(cfg.Get("verify"), *replay, error)) return Refuse(error);
    const std::string dataDir = TempDataDir();
    if (dataDir.empty()) return Refuse("cannot make a temporary folder for the re-play");

    cfg.headless = true;
    cfg.scene = Data::scene_play;
    cfg.seed = replay->seed;
    cfg.seedGiven = true;
    cfg.seconds = -1;
    cfg.screenshots.clear();
    cfg.renderAll = false;
    cfg.headlessFps = kVerifyFps;
    cfg.dataDir = dataDir;
    cfg.extra.erase("autoplay");
    cfg.extra["ads"] = "never";
    ReplayMode::Set(ReplayMode::Kind::Verify, replay);
    // The driver keeps only the first difference it meets, so a verdict left from an earlier run
    // would hide the new one.
    ReplayMode::verdict() = {};
    // Stays 2 unless Init succeeds. The inner scope destroys the App before its data folder is
    // removed below.
    int code = 2;
    {
        engine::App app(cfg);
        // No renderer, no audio: nothing is drawn or heard.
        app.AddModule(std::make_unique<engine::InputModule>());
        app.AddModule(std::make_unique<engine::UiModule>());
        app.AddModule(std::make_unique<engine::PhysicsModule>());
        app.AddModule(std::make_unique<engine::PlatformModule>());
        if (app.Init(cfg.scene)) {
            // No time limit of its own: the re-play is bounded by the file's turns and steps.
            app.config().seconds = -1;
            app.Run();
            code = 0;
        }
        app.Shutdown();
    }
    // Every path after the folder is made must come through here: an earlier return would leave
    // the folder on disk and ReplayMode set to Verify. The error code overload keeps a failed
    // removal from throwing, and the result is ignored.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    ReplayMode::Set(ReplayMode::Kind::None, nullptr);
    const ReplayMode::Verdict& v = ReplayMode::verdict();
    // Exit code 2 also covers an Init that failed and a run that stopped before the driver gave
    // its verdict.
    if (code != 0 || !v.done) return Refuse("the re-play could not be run to its end");

    nlohmann::ordered_json line;
    line["event"] = "verify";
    line["equal"] = v.equal;
    line["claim"] = OutcomeJson(replay->claim);
    line["outcome"] = OutcomeJson(v.outcome);
    if (v.diffStep < 0) line["firstDiff"] = nullptr;
    else line["firstDiff"] = {{"step", v.diffStep}, {"what", v.diffWhat}};
    line["seed"] = replay->seed;
    line["build"] = replay->build;
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    return v.equal ? 0 : 1;
}

bool ReplayCommand::PrepareWatch(engine::AppConfig& cfg, std::string& error) {
    auto replay = std::make_shared<Replay>();
    if (!ReplayFormat::ReadFile(cfg.Get("replay"), *replay, error)) return false;
    cfg.scene = Data::scene_play;
    cfg.extra.erase("autoplay");
    // Headless, it runs until the replay is over unless told otherwise.
    if (cfg.headless && !cfg.secondsGiven) cfg.seconds = -1;
    ReplayMode::Set(ReplayMode::Kind::Watch, replay);
    // Makes ReplayDriver::Leave quit the app instead of loading the home scene.
    ReplayMode::SetQuitAfterWatch(true);
    return true;
}

}  // namespace game
