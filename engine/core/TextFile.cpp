/*
 * Reads whole files under a size cap, and replaces files by writing a temporary one and renaming
 * it. Both calls clear error at the start and report failure by returning false with a message in
 * it. Writing uses POSIX descriptors because the data has to be synced before the rename.
 */
#include "engine/core/TextFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

bool TextFile::Read(const std::string& path, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    error.clear();
    std::error_code ec;
    // The error_code overloads report failure instead of throwing; a missing path, a folder and a
    // failed lookup all end here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no file at " + path;
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // Read at most the cap even if the file grew since it was measured.
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    // Cut to what was really read: a file that shrank since it was measured gives a shorter
    // string, not one padded with zero bytes.
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        out.clear();
        error = "cannot read " + path;
        return false;
    }
    return true;
}

namespace {
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: if 6 of 10 go out, the next call starts at offset
        // 6 with 4 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool TextFile::WriteAtomic(const std::string& path, const std::string& bytes, std::string& error) {
    error.clear();
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp;
        return false;
    }
    // Synced before the rename; otherwise a crash could leave the final name on contents that
    // never reached the disk.
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which means the current folder.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
