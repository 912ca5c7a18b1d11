/*
 * Keeps the waiting runs as files in one folder; a SubmitQueue object holds nothing but the
 * folder's path. Add copies the replay and then saves the entry, Entries reads the folder back,
 * and Save rewrites an entry under its own name. Several objects may therefore stand for the same
 * queue, and each sees what another has saved at its next Entries call.
 */
#include "game/services/SubmitQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace fs = std::filesystem;

namespace game {

namespace {

// Milliseconds plus a running number, so two runs queued within the same millisecond still get
// different names. The remainder keeps the number at four digits: after 9999 comes 0000.
std::string NewName() {
    static std::atomic<int> counter{0};
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Zero-padded, so names sort in the order the runs finished.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%015lld-%04d.json", static_cast<long long>(ms), counter++ % 10000);
    return buf;
}

}  // namespace

SubmitQueue SubmitQueue::ForThisGame() {
    engine::App* app = engine::App::Instance();
    return SubmitQueue((app ? app->dataDir() : std::string(".")) + "/submit-queue");
}

bool SubmitQueue::Add(const std::string& replayPath, int turn, long long score) {
    if (Entries().size() >= kMaxEntries) {
        engine::Log::Warning("Score service: the submission queue is full; this run is not sent");
        return false;
    }
    SubmitEntry e;
    e.name = NewName();
    // Drops the five characters of ".json", so "X.json" gets its replay beside it as "X.replay".
    e.replay = folder_ + "/" + e.name.substr(0, e.name.size() - 5) + ".replay";
    e.turn = turn;
    e.score = score;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The copy gets its final name only when complete, and the entry is saved after it. A game
    // killed in between leaves a stray file, not an entry that points to half a replay.
    fs::copy_file(replayPath, e.replay + ".tmp", fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(e.replay + ".tmp", e.replay, ec);
    if (ec) {
        engine::Log::Warning("Score service: cannot queue " + replayPath + ": " + ec.message());
        return false;
    }
    return Save(e);
}

bool SubmitQueue::Save(const SubmitEntry& e) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    nlohmann::json j{{"replay", e.replay}, {"turn", e.turn},   {"score", e.score},
                     {"run", e.run},       {"tries", e.tries}, {"notBefore", e.notBefore}};
    const std::string path = folder_ + "/" + e.name;
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        // Bytes that are not valid UTF-8, in a path for example, are replaced; the default handler
        // would throw.
        out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Flushed before the test, so that a full disk shows up here and the older entry is not
        // replaced by a cut-off one.
        out.flush();
        if (!out) {
            engine::Log::Warning("Score service: cannot write " + tmp);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) engine::Log::Warning("Score service: cannot keep " + path + ": " + ec.message());
    return !ec;
}

void SubmitQueue::Remove(const SubmitEntry& e) {
    std::error_code ec;
    // The entry goes first: if the game stops between the two removals, no entry is left naming a
    // deleted replay.
    fs::remove(folder_ + "/" + e.name, ec);
    // Only the queue's own copy goes; a replay named from elsewhere stays where it is.
    if (fs::path(e.replay).parent_path() == fs::path(folder_)) fs::remove(e.replay, ec);
}

std::vector<SubmitEntry> SubmitQueue::Entries() const {
    std::vector<SubmitEntry> out;
    std::error_code ec;
    // If the folder does not exist yet, ec takes the error and the loop has nothing to visit: an
    // empty queue.
    for (const auto& f : fs::directory_iterator(folder_, ec)) {
        // Also passes over replays, unfinished ".tmp" files and entries set aside as ".bad".
        if (f.path().extension() != ".json") continue;
        std::string text, error;
        nlohmann::json j;
        if (engine::TextFile::Read(f.path().string(), text, error)) j = nlohmann::json::parse(text, nullptr, false);
        SubmitEntry e;
        e.name = f.path().filename().string();
        bool ok = j.is_object() && j.value("replay", nlohmann::json()).is_string();
        if (ok) {
            // A missing number takes its default, but one of the wrong type makes value() throw,
            // and the entry then counts as unreadable.
            try {
                e.replay = j["replay"].get<std::string>();
                e.turn = j.value("turn", 0);
                e.score = j.value("score", 0LL);
                e.run = j.value("run", 0LL);
                e.tries = j.value("tries", 0);
                e.notBefore = j.value("notBefore", 0LL);
            } catch (const nlohmann::json::exception&) {
                ok = false;
            }
        }
        if (!ok) {
            engine::Log::Warning("Score service: unreadable queue entry " + e.name + " moved aside");
            fs::rename(f.path(), f.path().string() + ".bad", ec);
            continue;
        }
        out.push_back(std::move(e));
    }
    // Directory order is unspecified; sorting by the time-based names puts the oldest run first.
    std::sort(out.begin(), out.end(), [](const SubmitEntry& a, const SubmitEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace game
