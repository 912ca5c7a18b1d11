/*
 * Drains the SDL event queue once per poll and turns what it finds into engine input events that
 * go straight into Input. PollInput clears the this-frame state, passes the system events through
 * Translate, and applies the injected queue last, so injected events land after real ones of the
 * same frame. Gamepad buttons and the left stick become key events, so further on a d-pad press
 * looks like an arrow key. The open pads, the stick state and the focus flag live at file level
 * because the static Translate needs them. Init must run before PollInput, and Shutdown takes down
 * the subsystems that Init managed to start.
 */
#include "engine/input/InputModule.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/ModuleHost.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

bool g_hadFocus = false;  // a focus loss counts only after the window had the focus

// Matches scancodes, which name physical positions, so Key::A is the key where a US layout has A.
// On false, out is left unset: the caller must drop the event and not read it.
bool KeyOf(SDL_Scancode sc, Key& out) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: out = Key::Back; return true;
        case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: out = Key::Return; return true;
        case SDL_SCANCODE_TAB: out = Key::Tab; return true;
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_DELETE: out = Key::Delete; return true;
        case SDL_SCANCODE_HOME: out = Key::Home; return true;
        case SDL_SCANCODE_END: out = Key::End; return true;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: out = Key::Shift; return true;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: out = Key::Ctrl; return true;
        case SDL_SCANCODE_A: out = Key::A; return true;
        case SDL_SCANCODE_C: out = Key::C; return true;
        case SDL_SCANCODE_F: out = Key::F; return true;
        case SDL_SCANCODE_P: out = Key::P; return true;
        case SDL_SCANCODE_R: out = Key::R; return true;
        default: return false;
    }
}

// Same contract as KeyOf: false leaves out unset. B and the d-pad share their Key values with the
// keyboard, while the other listed buttons get Pad values.
bool PadKeyOf(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = Key::PadA; return true;
        case SDL_CONTROLLER_BUTTON_B: out = Key::Back; return true;
        case SDL_CONTROLLER_BUTTON_X: out = Key::PadX; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = Key::PadY; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Key::PadStart; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = Key::PadLeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = Key::PadRightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::Down; return true;
        default: return false;
    }
}

// Gamepads plugged in, by joystick instance id. Opened on arrival, closed on removal.
std::vector<SDL_GameController*> g_pads;

// Takes the device index that an arrival event carries, not the instance id that ClosePad gets.
// SDL returns the same pointer for a controller that is already open, which is what the comparison
// below relies on.
void OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    for (SDL_GameController* p : g_pads)
        if (p == pad) return;  // already open (the arrival is reported twice at start)
    g_pads.push_back(pad);
    // SDL may have no name for a pad and return null, which must not be added to a std::string.
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Input: gamepad connected (") + (name ? name : "unnamed") + ")");
}

// A removal event carries the instance id, so each open pad is asked for its own. An id that
// matches none is ignored. Erasing inside the loop works because the function returns right after.
void ClosePad(SDL_JoystickID id) {
    for (size_t i = 0; i < g_pads.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pads[i])) != id) continue;
        SDL_GameControllerClose(g_pads[i]);
        g_pads.erase(g_pads.begin() + static_cast<long>(i));
        Log::Info("Input: gamepad disconnected");
        return;
    }
}

// The left stick moves like the arrow keys: past half way a key goes down, and it comes
// up again only below 0.3, so a stick resting near the edge does not flicker.
struct StickState {
    int x = 0, y = 0;  // -1, 0, 1
};
// The direction last sent as key events, not the raw stick position.
StickState g_stick;

// Handles one axis, sending key events only when the direction changes. From rest, 0.4 does
// nothing, 0.6 presses the positive key, a return to 0.4 keeps it held, and 0.2 releases it.
void StickAxis(int& state, float v, Key negative, Key positive) {
    // Magnitudes from 0.3 to 0.5 fall through to the old state; that band is the hysteresis.
    const int want = v < -0.5f ? -1 : v > 0.5f ? 1 : (std::abs(v) < 0.3f ? 0 : state);
    if (want == state) return;
    using T = InputEvent::Type;
    // The release goes out before the press, so a flick from full left to full right never has
    // both keys held by the stick.
    if (state != 0) Input::Apply(InputEvent::OfKey(T::KeyUp, state < 0 ? negative : positive));
    state = want;
    if (state != 0) Input::Apply(InputEvent::OfKey(T::KeyDown, state < 0 ? negative : positive));
}

// Mouse coordinates come in window points; on a high-density screen a point is
// several pixels.
Vec2 PixelScale(Uint32 windowId) {
    // Pixels per point on each axis: a window 1280 points wide and 2560 pixels wide gives 2. An
    // unknown window counts as 1 to 1.
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return {1, 1};
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    SDL_GetWindowSize(w, &ww, &wh);
    // A size of zero would divide by zero below or collapse every position to 0.
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return {1, 1};
    return {static_cast<float>(pw) / ww, static_cast<float>(ph) / wh};
}

// Pointer positions count from the drawn area's corner, past any letterbox bars.
Vec2 InDrawnArea(Vec2 px) {
    RenderModule* rm = RenderModule::Instance();
    if (!rm) return px;
    // With a 100 pixel bar on the left, a click at pixel 150 becomes 50. Nothing is clamped, so a
    // click on the bar at pixel 40 becomes -60.
    return {px.x - static_cast<float>(rm->content().x), px.y - static_cast<float>(rm->content().y)};
}

// SDL reports fingers as fractions of the window, so they are multiplied by its pixel size and
// need no PixelScale: 0.5 across 1080 pixels is 540.
Vec2 FingerPixels(Uint32 windowId, float nx, float ny) {
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSizeInPixels(win, &w, &h);
    // Without a usable window size, the device's screen size stands in.
    if (w <= 0 || h <= 0) { w = Device::ScreenWidth(); h = Device::ScreenHeight(); }
    return InDrawnArea({nx * w, ny * h});
}

}  // namespace

// Repeats are refused because holding the key would otherwise keep flipping the mode. Either Alt
// key will do, as KMOD_ALT covers both.
bool InputModule::IsFullscreenToggle(const SDL_Event& ev) {
    if (ev.type != SDL_KEYDOWN || ev.key.repeat) return false;
    const SDL_Scancode sc = ev.key.keysym.scancode;
    if (sc == SDL_SCANCODE_F11) return true;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    return enter && (ev.key.keysym.mod & KMOD_ALT) != 0;
}

void InputModule::Translate(const SDL_Event& ev) {
    using T = InputEvent::Type;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would count twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            Device::NoteWindow(ev.button.windowID);
            Vec2 k = PixelScale(ev.button.windowID);
            Vec2 p = InDrawnArea({ev.button.x * k.x, ev.button.y * k.y});
            Input::Apply(InputEvent::At(ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp, p.x, p.y));
            return;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 k = PixelScale(ev.motion.windowID);
            Vec2 p = InDrawnArea({ev.motion.x * k.x, ev.motion.y * k.y});
            Input::Apply(InputEvent::At(T::MouseMove, p.x, p.y));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p = FingerPixels(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y);
            T t = ev.type == SDL_FINGERDOWN ? T::TouchDown : ev.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
            Input::Apply(InputEvent::Finger(t, static_cast<std::int64_t>(ev.tfinger.fingerId), p.x, p.y));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            if (!KeyOf(ev.key.keysym.scancode, k)) return;
            // The repeat flag travels along so that Input can tell a held key from a new press.
            Input::Apply(InputEvent::OfKey(ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, k, ev.key.repeat != 0));
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenPad(ev.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(ev.cdevice.which); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key k;
            if (!PadKeyOf(ev.cbutton.button, k)) return;
            Input::Apply(InputEvent::OfKey(ev.type == SDL_CONTROLLERBUTTONDOWN ? T::KeyDown : T::KeyUp, k));
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw value is a signed 16-bit number, so 16384 is the first to pass the 0.5
            // threshold.
            const float v = static_cast<float>(ev.caxis.value) / 32767.f;
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) StickAxis(g_stick.x, v, Key::Left, Key::Right);
            // SDL's Y axis grows downwards, so positive means Key::Down.
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) StickAxis(g_stick.y, v, Key::Up, Key::Down);
            return;
        }
        case SDL_TEXTINPUT:
            // Text comes separately from key events, so one keystroke can produce both a KeyDown
            // and a Text. The characters are copied out of the event's own buffer into a string.
            Input::Apply(InputEvent::Typed(ev.text.text));
            return;
        case SDL_MOUSEWHEEL: {
            // With flipped scrolling SDL reports the steps negated; the factor turns them back.
            float dir = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            Input::Apply(InputEvent::At(T::Scroll, ev.wheel.preciseX * dir, ev.wheel.preciseY * dir));
            return;
        }
        case SDL_WINDOWEVENT:
            Device::NoteWindow(ev.window.windowID);
            // Leaving: the focus goes elsewhere after the window had it (a window that opens
            // without the focus is not being left), or the window is minimised.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) g_hadFocus = true;
            // Minimising counts even if the window never had the focus. The flag is not cleared on
            // a loss, only in Init.
            if ((ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && g_hadFocus) ||
                ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Input::Apply(InputEvent::Of(T::FocusLost));
            return;
        default: return;
    }
}

bool InputModule::Init(ModuleHost& host) {
    host_ = &host;
    // File-level state outlives a module instance, so a new Init must not inherit the focus from
    // an earlier run.
    g_hadFocus = false;
    Input::Reset();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) sdlEvents_ = true;
    else Log::Warning(std::string("Input: no system events (") + SDL_GetError() + "); injected input only");
    // Gamepads are optional: without the subsystem the game plays on with keys and pointer.
    // SDL drops pad presses while no window has the keyboard focus; a headless window
    // never has it.
    if (host.headless()) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // No pads are opened here: SDL queues an arrival event for those already plugged in, and
    // Translate opens them during polling.
    if (sdlEvents_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) pads_ = true;
    else if (sdlEvents_) Log::Info(std::string("Input: no gamepad support (") + SDL_GetError() + ")");
    g_stick = {};
    return true;
}

void InputModule::PollInput() {
    // Must come first, or it would wipe the events applied below.
    Input::BeginFrame();
    if (sdlEvents_) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT || ev.type == SDL_APP_TERMINATING) {
                // The loop goes on after a quit request, so the rest of the queue is still
                // drained.
                host_->Quit(0);
                continue;
            }
            if (host_->headless() && !host_->config().systemInput) continue;
            // The window's own keys: the game never sees them (nor the key's release).
            const bool key = ev.type == SDL_KEYUP || (ev.type == SDL_KEYDOWN && ev.key.repeat);
            // Example: Enter goes down with Alt held and toggles, its repeats are swallowed here,
            // and its release is swallowed too and clears toggleKey_. Without this the game would
            // see a release with no press. Zero means no key is pending.
            if (toggleKey_ && key && ev.key.keysym.scancode == toggleKey_) {
                if (ev.type == SDL_KEYUP) toggleKey_ = 0;
                continue;
            }
            if (IsFullscreenToggle(ev)) {
                toggleKey_ = ev.key.keysym.scancode;
                // The key is consumed even when there is no render module to toggle.
                if (auto* r = RenderModule::Instance()) r->ToggleFullscreen();
                continue;
            }
            Translate(ev);
        }
    }
    // Outside the sdlEvents_ check, so injection works without system events.
    Input::ApplyInjected();
}

void InputModule::Shutdown() {
    Input::Reset();
    // Pads are closed while their subsystem is still up. The two flags ensure that only subsystems
    // Init started are quit, and clearing them keeps a second call from quitting them again.
    for (SDL_GameController* p : g_pads) SDL_GameControllerClose(p);
    g_pads.clear();
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    pads_ = false;
    if (sdlEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    sdlEvents_ = false;
    host_ = nullptr;
}

}  // namespace engine
