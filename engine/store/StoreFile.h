#pragma once
// The store's file safety: renames that never replace, durable directory entries, and
// moving an unusable database aside with its companions so that a kill at any step loses
// nothing (the next open finishes an interrupted move). Paths only; no SQLite here.
#include <string>

namespace engine {

class StoreFile {
public:
    static bool Exists(const std::string& path);  // lstat: a dangling link counts
    // Moves from → to, failing with EEXIST rather than replacing an existing file.
    static bool RenameNoReplace(const std::string& from, const std::string& to);
    // Makes a created or renamed directory entry durable.
    static void SyncDir(const std::string& dir);
    // The first 512 bytes of a file ("" when it can't be read).
    static std::string ReadSmall(const std::string& path);
    // Writes and fsyncs a small file.
    static bool WriteDurably(const std::string& path, const std::string& text);

    // Moves file and its -wal / -journal to "<file>.corrupt-<unix time>" (a new name if that
    // exists), companions first, under a name noted beside it before the first step; -shm
    // is removed. step(n), when given, is called after each step (tests kill there).
    // False (errno set) when it could not, with everything back under its live name.
    static bool MoveAside(const std::string& file, std::string& aside, void (*step)(int));
    // Finishes a move a kill interrupted, as noted beside file.
    static void FinishInterruptedMove(const std::string& file);
};

}  // namespace engine
