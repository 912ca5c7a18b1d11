#pragma once
// Keys the engine reports. Back is Escape on a keyboard, the system back key on a phone
// and B on a gamepad; the gamepad's d-pad and left stick are the arrow keys, its other
// buttons have keys of their own (Pad...).
namespace engine {

enum class Key {
    Back, Backspace, Return, Tab, Space, Left, Right, Up, Down, Delete, Home, End,
    Shift, Ctrl, A, C, F, P, R,
    PadA, PadX, PadY, PadStart, PadLeftShoulder, PadRightShoulder,
    Count
};

}  // namespace engine
