#pragma once
// Input state for the frame, read by the UI, the game and the bot.
//
// Mouse and single touch are one pointer, in window pixels (origin top left). "Pressed"
// and "released" hold for exactly the frame in which the event arrived; "down" holds from
// the press to the release. Events arrive at the start of a frame (the input module's
// PollInput), so a whole frame sees the same state.
//
// The pointer belongs to whatever pressed first (the mouse, or the first finger) until it
// is released; other presses meanwhile are not the pointer. With multi-touch off, a finger
// that lands while another is down is ignored altogether, as on a phone set to one touch.
//
// Injection (tests, the bot): Inject* queue an event that takes effect at the next
// PollInput, exactly like a real one, so "this frame" means the same thing.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {

class Input {
public:
    struct Touch {
        int id = 0;            // 0 for the first finger down, then 1, 2, ...
        Vec2 position;
        bool pressed = false;  // landed this frame
        bool released = false; // lifted this frame (still listed for that frame)
    };
    struct TextEvent {
        enum class Kind { Text, Backspace, Return };
        Kind kind = Kind::Text;
        std::string text;  // for Text
    };

    // The pointer.
    static Vec2 PointerPosition();
    static bool PointerDown();
    static bool PointerPressed();
    static bool PointerReleased();
    static int PointerId();  // -1 for the mouse, the touch id for a finger

    // Fingers on the screen this frame (lifted ones are listed in their last frame).
    static const std::vector<Touch>& Touches();
    static int TouchCount();

    // Keys. BackDown: the back key went down this frame (auto-repeat does not count).
    static bool BackDown();
    static bool GetKey(Key k);      // held
    static bool GetKeyDown(Key k);  // went down this frame
    static bool GetKeyUp(Key k);    // went up this frame

    // Typing of this frame, in order, for the focused text field.
    static const std::vector<TextEvent>& TextEvents();
    static Vec2 Scroll();  // wheel steps this frame
    // The window lost the focus or was minimised this frame (the player left the game).
    static bool FocusLost();

    static void SetMultiTouch(bool on);
    static bool MultiTouch();

    // Injection: each takes effect at the next PollInput.
    static void InjectPress(float x, float y);
    static void InjectMove(float x, float y);
    static void InjectRelease(float x, float y);
    static void InjectTouch(InputEvent::Type type, std::int64_t finger, float x, float y);
    static void InjectBack();                  // a tap of the back key
    static void InjectFocusLost();             // the window loses the focus
    static void InjectKey(Key k);              // a tap: down and up in the same frame
    static void InjectKeyDown(Key k, bool repeat = false);
    static void InjectKeyUp(Key k);
    static void InjectText(const std::string& text);
    static void Inject(InputEvent e);

    // Driven by the input module.
    static void BeginFrame();                  // forget this-frame state
    static void Apply(const InputEvent& e);    // one event, real or injected
    static void ApplyInjected();               // the queue, in order
    static void Reset();                       // everything, including the queue
};

}  // namespace engine
