#include "engine/render/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// How long a new window waits for the window manager's frame before taking it as none.
constexpr Uint32 kFrameWaitMs = 1500;

long long Overlap(const DesktopWindow::Box& a, const DesktopWindow::Box& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Moves [pos, pos + len) inside [lo, lo + room); the start wins when it cannot fit.
int Inside(int pos, int len, int lo, int room) { return std::max(lo, std::min(pos, lo + room - len)); }
}  // namespace

DesktopWindow::Box DesktopWindow::Fit(int w, int h, const Box* framePos, const std::vector<Box>& usable, Frame f) {
    const int fw = f.left + f.right, fh = f.top + f.bottom;
    Box out{framePos ? framePos->x : 0, framePos ? framePos->y : 0, w + fw, h + fh};
    if (usable.empty() || w <= 0 || h <= 0) return out;
    const Box* on = nullptr;
    long long best = 0;
    if (framePos)
        for (const Box& u : usable)
            if (long long a = Overlap(out, u); a > best) best = a, on = &u;
    const bool centre = on == nullptr;
    if (!on) on = &usable.front();
    // Too large for the area: smaller, the same shape (a portrait window stays portrait).
    const double k = std::min({1.0, double(on->w - fw) / w, double(on->h - fh) / h});
    if (k < 1) {
        out.w = std::max(1, static_cast<int>(w * k)) + fw;
        out.h = std::max(1, static_cast<int>(h * k)) + fh;
    }
    if (centre) {
        out.x = on->x + (on->w - out.w) / 2;
        out.y = on->y + (on->h - out.h) / 2;
    } else {
        out.x = Inside(out.x, out.w, on->x, on->w);
        out.y = Inside(out.y, out.h, on->y, on->h);
    }
    return out;
}

std::vector<DesktopWindow::Box> DesktopWindow::UsableAreas() {
    std::vector<Box> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

SDL_Window* DesktopWindow::Open(int w, int h, bool sizeGiven, SDL_Surface* icon) {
    Close();
    settingsFile_ = WindowSettings::DefaultFile();
    if (settingsFile_.empty())
        Log::Warning("Window: no home folder (HOME is not set); the window's place is not remembered");
    state_ = WindowSettings::Load(settingsFile_);
    if (sizeGiven) {
        state_.maximized = state_.fullscreen = false;
    } else if (state_.w > 0) {
        w = state_.w;
        h = state_.h;
    }
    const std::vector<Box> areas = UsableAreas();
    const Box remembered{state_.x, state_.y, 0, 0};
    const Frame f = kTypicalFrame;
    Box place = Fit(w, h, state_.hasPosition ? &remembered : nullptr, areas, f);
    // --window asks for exactly that size; only its place is fitted.
    const int cw = sizeGiven ? w : place.w - f.left - f.right;
    const int ch = sizeGiven ? h : place.h - f.top - f.bottom;
    if (areas.empty() && !state_.hasPosition) place.x = place.y = SDL_WINDOWPOS_CENTERED;

    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (state_.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    // A window manager puts the frame's corner where a new window asks to be.
    window_ = SDL_CreateWindow("Volley", place.x, place.y, cw, ch, flags);
    if (!window_) {
        Log::Warning(std::string("Render: no window: ") + SDL_GetError());
        return nullptr;
    }
    openedAt_ = SDL_GetTicks();
    settled_ = false;
    state_.w = cw, state_.h = ch;
    if (!areas.empty() || state_.hasPosition) state_.x = place.x, state_.y = place.y, state_.hasPosition = true;
    SDL_SetWindowMinimumSize(window_, WindowSettings::kMinSize, WindowSettings::kMinSize);
    if (icon) SDL_SetWindowIcon(window_, icon);
    if (state_.fullscreen) ToggleFullscreen();
    return window_;
}

DesktopWindow::Frame DesktopWindow::CurrentFrame() const {
    Frame f;
    if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) return {};
    return f;
}

void DesktopWindow::Tick() {
    if (!window_) return;
    if (!settled_) {
        // Drivers without frames say so at once; a window manager reports its frame a few
        // events after the window appears; none at all is assumed after a while.
        Frame f;
        const bool noFrames = SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0;
        if (!noFrames && f == Frame{} && SDL_GetTicks() - openedAt_ < kFrameWaitMs) return;
        settled_ = true;
        Refit();
    }
    Note();
}

void DesktopWindow::Refit() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    const Frame f = CurrentFrame();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const Box now{x - f.left, y - f.top, w + f.left + f.right, h + f.top + f.bottom};
    const Box fit = Fit(w, h, &now, UsableAreas(), f);
    if (fit == now) return;
    SDL_SetWindowSize(window_, fit.w - f.left - f.right, fit.h - f.top - f.bottom);
    SDL_SetWindowPosition(window_, fit.x + f.left, fit.y + f.top);  // SDL places the content
}

void DesktopWindow::Note() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    state_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    state_.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    // The size and place to come back to are those of the plain window, once it is placed.
    if (!settled_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
    const Frame f = CurrentFrame();
    SDL_GetWindowSize(window_, &state_.w, &state_.h);
    SDL_GetWindowPosition(window_, &state_.x, &state_.y);
    state_.x -= f.left;
    state_.y -= f.top;
    state_.hasPosition = true;
}

bool DesktopWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::ToggleFullscreen() {
    if (!window_) return;
    Note();  // the plain window's place, before it changes
    const bool on = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Render: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    Log::Info(on ? "Render: full screen" : "Render: windowed");
    Note();
}

void DesktopWindow::Close() {
    if (!window_) return;
    if (!settingsFile_.empty()) {
        Note();
        state_.Save(settingsFile_);
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    settingsFile_.clear();
}

}  // namespace engine
