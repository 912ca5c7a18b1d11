/*
 * Works out per-user folders by the XDG convention: the variable's path if it is absolute,
 * otherwise a fallback below the home folder. It only builds paths and creates nothing; an empty
 * string means no base folder was found.
 */
#include "engine/core/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {
// A relative path in an XDG variable is invalid by the rules and ignored, as is HOME's.
std::string Absolute(const char* name) {
    const char* v = std::getenv(name);
    // Unset and empty variables give an empty string too, so callers need one test.
    return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string Under(const char* xdg, const char* fallback) {
    std::string base = Absolute(xdg);
    if (base.empty()) {
        const std::string home = UserFolders::Home();
        if (home.empty()) return "";
        base = (std::filesystem::path(home) / fallback).string();
    }
    return (std::filesystem::path(base) / "volley").string();
}
}  // namespace

std::string UserFolders::Home() {
    if (std::string home = Absolute("HOME"); !home.empty()) return home;
    // sysconf gives -1 when there is no set limit; 16384 bytes are used then.
    long n = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(n > 0 ? static_cast<size_t>(n) : 16384);
    struct passwd pw;
    struct passwd* out = nullptr;
    // getpwuid_r can return 0 with out null when the user has no entry, so both are checked.
    // pw_dir points into buf, and the returned string copies it before buf goes.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &out) == 0 && out && out->pw_dir &&
        out->pw_dir[0] == '/')
        return out->pw_dir;
    return "";
}

std::string UserFolders::Config() { return Under("XDG_CONFIG_HOME", ".config"); }
std::string UserFolders::Data() { return Under("XDG_DATA_HOME", ".local/share"); }
std::string UserFolders::State() { return Under("XDG_STATE_HOME", ".local/state"); }

}  // namespace engine
