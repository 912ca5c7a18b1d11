#pragma once
// The replay files beside the player store: <data dir>/replays/run-<ms>-<n>.replay, one
// per finished run. The last 20 runs and the best one (highest score) are kept; older
// files are removed each time a run is written.
#include <string>
#include <vector>

#include "game/replay/Replay.h"

namespace game {

class ReplayFiles {
public:
    static constexpr int kKeepLast = 20;

    static std::string Folder(const std::string& dataDir);
    // Writes a new file atomically and prunes the folder. Returns its absolute path, or an
    // empty string with `error` set.
    static std::string Save(const std::string& dataDir, const Replay& replay, std::string& error);

    struct Entry {
        std::string path;
        Replay::Outcome claim;
    };
    // The readable replays, newest first.
    static std::vector<Entry> List(const std::string& dataDir);
    // The newest run and the best run; empty when there is none.
    static std::string Latest(const std::string& dataDir);
    static std::string Best(const std::string& dataDir);

private:
    static void Prune(const std::string& folder);
    static std::vector<std::string> Names(const std::string& folder);  // newest first
};

}  // namespace game
