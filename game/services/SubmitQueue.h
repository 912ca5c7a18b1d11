#pragma once
// The submissions that wait for the score service, one small JSON file per finished run in
// `<data dir>/submit-queue/` with a copy of its replay beside it (the replay folder prunes
// old runs; a queued one must not go with them). Each is written whole (a temporary file,
// then a rename), so a game killed at any moment finds them all again at its next start. Bounded: beyond
// kMaxEntries a new run is not queued (logged), so an endless offline spell cannot fill
// the disk.
#include <string>
#include <vector>

#include "game/services/SubmitEntry.h"

namespace game {

class SubmitQueue {
public:
    static constexpr size_t kMaxEntries = 200;

    explicit SubmitQueue(std::string folder) : folder_(std::move(folder)) {}
    // The queue of the running app's data folder.
    static SubmitQueue ForThisGame();

    // Copies the replay into the queue. False when the queue is full, the replay cannot be
    // read or the entry cannot be written.
    bool Add(const std::string& replayPath, int turn, long long score);
    // Oldest first; unreadable entries are moved aside (".bad") and skipped.
    std::vector<SubmitEntry> Entries() const;
    bool Save(const SubmitEntry& entry);
    // Removes the entry and its copy of the replay.
    void Remove(const SubmitEntry& entry);

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace game
