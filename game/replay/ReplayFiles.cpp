/*
 * Keeps finished runs as files in one folder and finds the newest and the best among them.
 * Everything rests on the file names: they begin with a padded time, so sorting them by text sorts
 * them by age without opening a file. Saving writes the new file and then prunes the folder, while
 * the queries read and parse each file to get its claim.
 */
#include "game/replay/ReplayFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/TextFile.h"
#include "game/replay/ReplayFormat.h"

namespace game {
namespace fs = std::filesystem;

namespace {

bool IsRunName(const std::string& name) {
    // The prefix and the ending take 11 characters, so a name needs at least one more between
    // them; the size test also keeps size - 7 from wrapping. Files with other names are neither
    // listed nor pruned.
    return name.size() > 11 && name.compare(0, 4, "run-") == 0 && name.compare(name.size() - 7, 7, ".replay") == 0;
}

// The index of the best run in `entries` (first of the highest score), or -1.
int BestOf(const std::vector<ReplayFiles::Entry>& entries) {
    int best = -1;
    // The strict comparison keeps the earlier entry on a tie, which in a newest-first list is the
    // newer run: scores 30, 50, 50 give index 1.
    for (size_t i = 0; i < entries.size(); ++i)
        if (best < 0 || entries[i].claim.score > entries[static_cast<size_t>(best)].claim.score) best = static_cast<int>(i);
    return best;
}

}  // namespace

std::string ReplayFiles::Folder(const std::string& dataDir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dataDir) / "replays", ec);
    return (ec ? fs::path(dataDir) / "replays" : p).lexically_normal().string();
}

std::vector<std::string> ReplayFiles::Names(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that does not exist sets ec at once, so the result is an empty list and not an
    // exception.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsRunName(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    // The names carry zero-padded times: the newest sorts last.
    std::sort(names.rbegin(), names.rend());
    return names;
}

std::string ReplayFiles::Save(const std::string& dataDir, const Replay& replay, std::string& error) {
    const std::string folder = Folder(dataDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return {};
    }
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::string path;
    for (int n = 0; n < 1000; ++n) {
        char name[64];
        // The counter separates runs saved in the same millisecond: for time 5 the names are
        // run-0000000000005-000.replay, then run-0000000000005-001.replay. The padding keeps the
        // order by text equal to the order by time.
        std::snprintf(name, sizeof name, "run-%013lld-%03d.replay", ms, n);
        path = (fs::path(folder) / name).string();
        if (!fs::exists(path, ec)) break;
    }
    if (!engine::TextFile::WriteAtomic(path, ReplayFormat::Write(replay), error)) return {};
    // Pruning after the write lets the new file count among those kept.
    Prune(folder);
    return path;
}

void ReplayFiles::Prune(const std::string& folder) {
    std::vector<std::string> names = Names(folder);
    // At or below the limit nothing can be removed, so the files need not be read at all.
    if (static_cast<int>(names.size()) <= kKeepLast) return;
    // The best is looked for among every run, however old.
    int bestScore = -1;
    std::string best;
    for (const std::string& name : names) {
        Replay r;
        std::string error;
        // A file that cannot be read is never the best, but it does take a place among the last
        // runs until it is old enough to go.
        if (ReplayFormat::ReadFile((fs::path(folder) / name).string(), r, error) && r.claim.score > bestScore) {
            bestScore = r.claim.score;
            best = name;
        }
    }
    std::error_code ec;
    // With 25 files, indices 20 to 24 are up for removal. If the best is number 22, 21 files
    // remain; if it is number 3, 20 do.
    for (size_t i = kKeepLast; i < names.size(); ++i)
        if (names[i] != best) fs::remove(fs::path(folder) / names[i], ec);
}

std::vector<ReplayFiles::Entry> ReplayFiles::List(const std::string& dataDir) {
    const std::string folder = Folder(dataDir);
    std::vector<Entry> out;
    for (const std::string& name : Names(folder)) {
        Entry e;
        e.path = (fs::path(folder) / name).string();
        Replay r;
        std::string error;
        if (!ReplayFormat::ReadFile(e.path, r, error)) continue;
        e.claim = r.claim;
        out.push_back(e);
    }
    return out;
}

std::string ReplayFiles::Latest(const std::string& dataDir) {
    std::vector<Entry> all = List(dataDir);
    // Taken from List and not from the names, so an unreadable newest file is passed over for the
    // next readable one.
    return all.empty() ? std::string() : all.front().path;
}

std::string ReplayFiles::Best(const std::string& dataDir) {
    std::vector<Entry> all = List(dataDir);
    const int i = BestOf(all);
    return i < 0 ? std::string() : all[static_cast<size_t>(i)].path;
}

}  // namespace game
