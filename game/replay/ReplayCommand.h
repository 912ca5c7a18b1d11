#pragma once
// The two command-line uses of a replay file: --verify FILE re-plays it headless, as fast
// as the machine allows (nothing drawn, nothing heard, no waits), prints one JSON line
// and exits 0 (equal), 1 (the re-play differs) or 2 (the file is not a sound replay);
// --replay FILE shows it in the window (or headless) at normal speed.
#include "engine/app/CommandLine.h"

namespace game {

class ReplayCommand {
public:
    // Registers --replay and --verify.
    static void RegisterOptions();
    // Runs --verify; returns the exit code.
    static int Verify(engine::AppConfig cfg);
    // Prepares --replay: the play scene will show the file. False with `error` set when
    // the file is not a sound replay.
    static bool PrepareWatch(engine::AppConfig& cfg, std::string& error);
};

}  // namespace game
