#pragma once
// The player's window in a windowed run: it opens where and as large as it was left
// (WindowSettings), fitted with its frame into the usable area of the display it opens on,
// carries the game's icon, toggles full screen, and remembers its place when it closes.
//
// Positions in the settings file are those of the frame's top-left corner (what a window
// manager places), so a window reopens exactly where it was however tall its title bar.
// The frame is known only once the window manager has decorated the window; until then a
// typical frame is assumed, and the fit is checked again when the real one is known.
#include <string>
#include <vector>

#include "engine/render/WindowSettings.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class DesktopWindow {
public:
    // A rectangle of the desktop, in points.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Box&) const = default;
    };
    // What the window manager draws around the window's content.
    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;
        bool operator==(const Frame&) const = default;
    };
    // The frame assumed before the window manager reports one.
    static constexpr Frame kTypicalFrame{32, 4, 8, 4};

    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow() { Close(); }

    // Opens the window: w × h points unless a size is remembered; `sizeGiven` (--window)
    // means exactly w × h, not maximised or full screen. Null (logged) if SDL cannot.
    // `icon` (not owned, may be null) becomes the window's icon.
    SDL_Window* Open(int w, int h, bool sizeGiven, SDL_Surface* icon);
    // Once a frame: settles the fit once the window manager's frame is known, then notes
    // the plain window's size and place.
    void Tick();
    void ToggleFullscreen();
    bool fullscreen() const;
    // Saves the window's place (when there is somewhere to save it) and destroys it.
    void Close();
    SDL_Window* window() const { return window_; }

    // Where a window whose content is w × h goes: its frame (content plus `frame`) is placed
    // at `framePos` if given, else centred, on the usable area it overlaps most (the first
    // one when it overlaps none, centred there), shrunk to fit keeping its shape, and moved
    // wholly inside. Returns the frame's box. `usable` empty: nothing is changed.
    static Box Fit(int w, int h, const Box* framePos, const std::vector<Box>& usable, Frame frame);
    // The usable area of every display (the desktop less panels and docks).
    static std::vector<Box> UsableAreas();

private:
    Frame CurrentFrame() const;
    void Note();
    void Refit();

    SDL_Window* window_ = nullptr;
    std::string settingsFile_;
    WindowSettings state_;
    bool settled_ = false;      // the real frame is known (or long enough has passed)
    unsigned openedAt_ = 0;     // SDL ticks
};

}  // namespace engine
