/*
 * Lists the folders to look in for assets, in order: near the binary, then those named in
 * VOLLEY_ASSETS, then the compiled-in one. Existing gathers this process's places, turns them into
 * candidates and keeps the ones that are directories.
 */
#include "engine/core/AssetFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef VOLLEY_INSTALL_ASSETS
#define VOLLEY_INSTALL_ASSETS "/usr/local/share/volley"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
// Compares normalised text without touching the disk, so links are not resolved. A repeated folder
// keeps its first, earlier place.
void AddOnce(std::vector<std::string>& out, const fs::path& p) {
    if (p.empty()) return;
    std::string s = p.lexically_normal().string();
    // "a/b/" and "a/b" are one folder.
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
}
}  // namespace

std::vector<std::string> AssetFolders::Candidates(const Places& places) {
    std::vector<std::string> out;
    if (!places.binaryDir.empty()) {
        const fs::path bin(places.binaryDir);
        AddOnce(out, bin / "assets");
        AddOnce(out, bin / ".." / "share" / "volley");
    }
    const std::string& env = places.environment;
    // Splits at colons: "a::b" yields "a", an empty piece that AddOnce drops, and "b". The last
    // piece sets start past the size, which ends the loop.
    for (size_t start = 0; start <= env.size();) {
        size_t colon = env.find(':', start);
        if (colon == std::string::npos) colon = env.size();
        AddOnce(out, fs::path(env.substr(start, colon - start)));
        start = colon + 1;
    }
    for (auto& d : places.compiledIn) AddOnce(out, fs::path(d));
    return out;
}

AssetFolders::Places AssetFolders::OfThisProcess() {
    Places p;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, binaryDir stays empty and Candidates leaves out both folders
    // based on it.
    if (!ec && exe.has_parent_path()) p.binaryDir = exe.parent_path().string();
    if (const char* env = std::getenv("VOLLEY_ASSETS")) p.environment = env;
    p.compiledIn = {VOLLEY_INSTALL_ASSETS};
    return p;
}

std::vector<std::string> AssetFolders::Existing() {
    std::vector<std::string> out;
    for (auto& d : Candidates(OfThisProcess())) {
        std::error_code ec;
        if (fs::is_directory(d, ec)) out.push_back(d);
    }
    return out;
}

}  // namespace engine
