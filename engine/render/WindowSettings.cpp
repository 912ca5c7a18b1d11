/*
 * Keeps the window's state as a JSON object on disk. Load starts from the defaults and overwrites
 * them with what passes its checks, taking size and position each as a pair. Save leaves out a
 * size or position that is not known, so the next Load finds no key and keeps the default without
 * a warning.
 */
#include "engine/render/WindowSettings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Compared as long long before narrowing, so 5000000000 is refused rather than cut to an int.
// `out` is untouched on failure.
bool IntIn(const json& j, const char* key, int lo, int hi, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Missing or not a boolean counts as false, without a warning: 1 is not true here.
bool Bool(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

std::string WindowSettings::DefaultFile() {
    const std::string folder = UserFolders::Config();
    return folder.empty() ? "" : (fs::path(folder) / "window.json").string();
}

WindowSettings WindowSettings::Load(const std::string& file) {
    WindowSettings s;
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return s;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but does not open. An empty one gets past this and is refused as
    // JSON below.
    if (!in.good() && !in.eof()) {
        Log::Warning("Window: cannot read '" + file + "'; opening at the default size");
        return s;
    }
    // With exceptions off, bad syntax gives a discarded value, which is no object either, so one
    // test covers both.
    json j = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) {
        Log::Warning("Window: '" + file + "' is not a settings file; opening at the default size");
        return s;
    }
    int w = 0, h = 0;
    bool bad = false;
    // Both or neither: width 1280 with height 50 leaves w and h at 0 and sets `bad`.
    if (IntIn(j, "width", kMinSize, kMaxSize, w) && IntIn(j, "height", kMinSize, kMaxSize, h)) {
        s.w = w;
        s.h = h;
    } else {
        bad |= j.contains("width") || j.contains("height");
    }
    int x = 0, y = 0;
    if (IntIn(j, "x", -kMaxCoordinate, kMaxCoordinate, x) && IntIn(j, "y", -kMaxCoordinate, kMaxCoordinate, y)) {
        s.x = x;
        s.y = y;
        s.hasPosition = true;
    } else {
        bad |= j.contains("x") || j.contains("y");
    }
    s.maximized = Bool(j, "maximized");
    s.fullscreen = Bool(j, "fullscreen");
    if (bad) Log::Warning("Window: ignoring the size or position in '" + file + "' (out of range or not numbers)");
    return s;
}

bool WindowSettings::Save(const std::string& file) const {
    if (file.empty()) return false;
    json j = {{"maximized", maximized}, {"fullscreen", fullscreen}};
    if (w > 0 && h > 0) {
        j["width"] = w;
        j["height"] = h;
    }
    if (hasPosition) {
        j["x"] = x;
        j["y"] = y;
    }
    std::error_code ec;
    const fs::path path(file);
    // A failure here is not checked, since opening the temporary file then fails and is reported.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // In the same folder, so the rename stays on one file system; the process id keeps two running
    // games apart.
    const std::string tmp = file + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        // Brings write errors out while the old file is still in place.
        out.flush();
        if (!out) {
            Log::Warning("Window: cannot write '" + file + "'; the window's place is not remembered");
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        // Logged before the remove, which overwrites `ec`.
        Log::Warning("Window: cannot write '" + file + "' (" + ec.message() + "); the window's place is not remembered");
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
