#pragma once
// Real SDL events for whole-scene tests: keys and mouse presses pushed into SDL's own
// queue, read by the input module exactly as in a window (the harness must be built with
// systemInput). Each helper runs the frames the event needs, so its effect is visible
// when it returns.
#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/testing/Harness.h"

namespace game::testing {

inline void PushKey(SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// A tap of a key: down in one frame, up in the next.
inline void KeyTap(engine::testing::Harness& h, SDL_Scancode sc) {
    PushKey(sc, true);
    h.Frames(1);
    PushKey(sc, false);
    h.Frames(1);
}

inline void PushMouse(Uint32 type, engine::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = static_cast<int>(p.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
    }
    SDL_PushEvent(&e);
}

// A mouse click at a window point: pressed in one frame, released in the next.
inline void MouseTap(engine::testing::Harness& h, engine::Vec2 p) {
    PushMouse(SDL_MOUSEMOTION, p);
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
    h.Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, p);
    h.Frames(1);
}

// A mouse click at the centre of a named element; false if there is none.
inline bool MouseTap(engine::testing::Harness& h, const std::string& nameOrPath) {
    engine::Vec2 c;
    if (!h.ScreenCenterOf(nameOrPath, c)) return false;
    MouseTap(h, c);
    return true;
}

inline void TypeText(engine::testing::Harness& h, const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
    SDL_PushEvent(&e);
    h.Frames(1);
}

}  // namespace game::testing
