#pragma once
// One input event in the engine's own terms. Real device events and injected ones are
// both turned into these and applied at the start of a frame, in arrival order.
#include <cstdint>
#include <string>

#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
    enum class Type {
        MouseDown, MouseMove, MouseUp,     // left button; x, y in window pixels
        TouchDown, TouchMove, TouchUp,     // finger; x, y in window pixels
        KeyDown, KeyUp,                    // key; repeat set on auto-repeat
        Text,                              // text typed (UTF-8)
        Scroll,                            // x, y wheel steps
        FocusLost,                         // the window lost focus or was minimised: whatever is held is let go
    };
    Type type = Type::MouseMove;
    float x = 0, y = 0;
    std::int64_t finger = 0;
    Key key = Key::Back;
    bool repeat = false;
    std::string text;

    static InputEvent Of(Type t) {
        InputEvent e;
        e.type = t;
        return e;
    }
    static InputEvent At(Type t, float x, float y) {
        InputEvent e = Of(t);
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent Finger(Type t, std::int64_t finger, float x, float y) {
        InputEvent e = At(t, x, y);
        e.finger = finger;
        return e;
    }
    static InputEvent OfKey(Type t, Key k, bool repeat = false) {
        InputEvent e = Of(t);
        e.key = k;
        e.repeat = repeat;
        return e;
    }
    static InputEvent Typed(std::string text) {
        InputEvent e = Of(Type::Text);
        e.text = std::move(text);
        return e;
    }
};

}  // namespace engine
