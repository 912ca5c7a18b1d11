#include "engine/store/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Written beside the file before a corrupt set is moved aside: the name it goes to.
constexpr const char* kMoveIntentSuffix = ".moving-aside";

}  // namespace

bool StoreFile::Exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool StoreFile::RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // The file system cannot rename without replacing: a hard link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        int err = errno;
        ::unlink(to.c_str());  // undo: the file must not live on under both names
        errno = err;
        return false;
    }
    if (errno == EEXIST) return false;
    // No hard links either: check, then rename (the window is tiny, and only we use the name).
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void StoreFile::SyncDir(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string StoreFile::ReadSmall(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    char buf[512];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}

bool StoreFile::WriteDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The set goes aside companions first, the file last, under a name written down before the
// first step: a kill between any two steps leaves the file under its live name with the
// intent beside it, and the next open finishes the move before it looks at the file.
bool StoreFile::MoveAside(const std::string& file, std::string& aside, void (*step)(int)) {
    const std::string stamp = file + ".corrupt-" + std::to_string(std::time(nullptr));
    bool named = false;
    for (int i = 0; i < 10000 && !named; ++i) {
        aside = i == 0 ? stamp : stamp + "-" + std::to_string(i);
        named = !Exists(aside) && !Exists(aside + "-wal") && !Exists(aside + "-journal");
    }
    if (!named) {
        errno = EEXIST;
        return false;
    }
    const std::string dir = fs::path(file).parent_path().string();
    const std::string intent = file + kMoveIntentSuffix;
    if (!WriteDurably(intent, fs::path(aside).filename().string())) return false;
    SyncDir(dir);

    const char* suffixes[] = {"-wal", "-journal"};
    int moved = 0;
    for (const char* suffix : suffixes) {
        const std::string from = file + suffix;
        if (Exists(from) && !RenameNoReplace(from, aside + suffix)) {
            const int err = errno;
            for (int k = moved - 1; k >= 0; --k) RenameNoReplace(aside + suffixes[k], file + suffixes[k]);
            ::unlink(intent.c_str());
            errno = err;
            return false;
        }
        ++moved;
        if (step) step(moved);
    }
    if (!RenameNoReplace(file, aside)) {
        const int err = errno;
        for (int k = moved - 1; k >= 0; --k) RenameNoReplace(aside + suffixes[k], file + suffixes[k]);
        ::unlink(intent.c_str());
        errno = err;
        return false;
    }
    if (step) step(3);
    ::unlink((file + "-shm").c_str());  // an index rebuilt from the WAL; safe to drop
    SyncDir(dir);
    ::unlink(intent.c_str());
    SyncDir(dir);
    return true;
}

void StoreFile::FinishInterruptedMove(const std::string& file) {
    const std::string intent = file + kMoveIntentSuffix;
    if (!Exists(intent)) return;
    const std::string name = ReadSmall(intent);
    const std::string prefix = fs::path(file).filename().string() + ".corrupt-";
    const std::string dir = fs::path(file).parent_path().string();
    if (name.rfind(prefix, 0) != 0 || name.find('/') != std::string::npos) {
        Log::Warning("Store: ignoring a garbled note of an interrupted move ('" + intent + "')");
        ::unlink(intent.c_str());
        return;
    }
    const std::string aside = (fs::path(dir) / name).string();
    for (const char* suffix : {"-wal", "-journal"})
        if (Exists(file + suffix) && !Exists(aside + suffix)) RenameNoReplace(file + suffix, aside + suffix);
    if (Exists(file) && !Exists(aside)) {
        if (RenameNoReplace(file, aside)) {
            ::unlink((file + "-shm").c_str());
            Log::Error("Store: finished moving the unusable '" + file + "' aside to '" + aside + "'");
        }
    }
    SyncDir(dir);
    if (!Exists(file)) ::unlink(intent.c_str());
    SyncDir(dir);
}

}  // namespace engine
