#pragma once
// The window as the player left it (size, position, maximised, full screen), kept between
// windowed runs in `$XDG_CONFIG_HOME/volley/window.json` (default `~/.config/volley/`).
// Headless runs neither read nor write it. A missing file gives the defaults; a broken
// file, or a value out of range, is ignored with one log line and never stops the game.
#include <string>

namespace engine {

class WindowSettings {
public:
    int w = 0, h = 0;  // window size in points; 0: none remembered
    int x = 0, y = 0;
    bool hasPosition = false;
    bool maximized = false;
    bool fullscreen = false;

    bool operator==(const WindowSettings&) const = default;

    // The settings file of this user; "" when there is no home folder to put it in.
    static std::string DefaultFile();
    // What the file holds; each field that is missing, of the wrong type or out of range
    // keeps its default, and an unreadable or unparsable file gives all defaults.
    static WindowSettings Load(const std::string& file);
    // Writes the file (and its folder) through a temporary file and a rename, so a crash
    // mid-write never leaves a half file. False (logged) if it cannot be written.
    bool Save(const std::string& file) const;

    static constexpr int kMinSize = 100, kMaxSize = 8192;
    static constexpr int kMaxCoordinate = 32000;
};

}  // namespace engine
