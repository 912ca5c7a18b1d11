#pragma once
// Reads the device's events at the start of every frame and feeds them to Input, then
// applies what was injected since the last frame. Closing the window quits the app; F11
// and Alt+Enter toggle full screen and do not reach the game.
// Headless runs take only the quit request from the system (Ctrl+C): everything else
// comes from injection, so a headless run replays exactly.
#include "engine/core/Module.h"

union SDL_Event;

namespace engine {

class InputModule : public Module {
public:
    const char* Name() const override { return "input"; }
    bool Init(ModuleHost& host) override;
    void PollInput() override;
    void Shutdown() override;

    // One system event into Input, at once (PollInput does this for each event of a
    // windowed run; tests call it to check the mapping).
    static void Translate(const SDL_Event& ev);
    // F11, or Alt with Enter, pressed (not a key repeat).
    static bool IsFullscreenToggle(const SDL_Event& ev);

private:
    ModuleHost* host_ = nullptr;
    bool sdlEvents_ = false;
    bool pads_ = false;  // the game controller subsystem is up
    int toggleKey_ = 0;  // the key that toggled full screen, until it is released
};

}  // namespace engine
