#include "engine/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

std::string DataDir::Resolve(const std::string& cliDir) {
    if (!cliDir.empty()) return cliDir;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (std::string v = env("VOLLEY_DATA_DIR"); !v.empty()) return v;
    // XDG base-directory rule: a relative path in XDG_DATA_HOME is invalid and ignored.
    if (std::string x = env("XDG_DATA_HOME"); !x.empty() && x[0] == '/')
        return (fs::path(x) / "volley").string();
    std::string home = env("HOME");
    if (home.empty()) {
        long n = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(n > 0 ? static_cast<size_t>(n) : 16384);
        struct passwd pw;
        struct passwd* out = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &out) == 0 && out &&
            out->pw_dir)
            home = out->pw_dir;
    }
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "volley").string();
    return "volley-data";
}

}  // namespace engine
