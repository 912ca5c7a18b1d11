#pragma once
// The engine's own look for the screens it draws itself (the platform overlays and the
// examples): the game's palette, type sizes and spacing on the 720 × 1280 canvas.
#include "engine/core/Math.h"

namespace engine {

struct UiStyle {
    static constexpr Color background = Color::RGB(0x241c3a);
    static constexpr Color backgroundLight = Color::RGB(0x2f2550);
    static constexpr Color panel = Color::RGB(0x3b3253);
    static constexpr Color text = Color::RGB(0xffffff);
    static constexpr Color textSecondary = Color::RGB(0xdbd5e4);
    static constexpr Color greyedOut = Color::RGB(0x3b3253);
    static constexpr Color accent = Color::RGB(0xffd34d);
    static constexpr Color accentText = Color::RGB(0x241c3a);
    static constexpr Color coin = Color::RGB(0xffc83d);
    static constexpr Color gem = Color::RGB(0x4de1ff);
    static constexpr Color danger = Color::RGB(0xff5d73);
    static constexpr Color dim = Color{0, 0, 0, 0.6f};  // what a popup leaves of the screen behind it

    static constexpr float title = 56, score = 64, hud = 32, button = 36, body = 28, small = 22;
    static constexpr float margin = 24;       // from the screen's sides
    static constexpr float buttonHeight = 88;  // the least a button is
    static constexpr float iconSize = 64;
    static constexpr float popupMaxWidth = 640;
    static constexpr float panelRadius = 24;
    static constexpr float inDuration = 0.2f, outDuration = 0.15f;  // OutCubic both ways
};

}  // namespace engine
