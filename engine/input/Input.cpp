/*
 * Turns mouse, touch, key and text events into state that the game polls. The Inject calls only
 * queue events; ApplyInjected passes them to Apply in order, and Apply updates the one shared
 * State. BeginFrame must run before a frame's events are applied, because it clears the flags that
 * last one frame and would wipe fresh ones. A single pointer is fed by the mouse or by one finger,
 * whichever pressed first, while the touch list follows each accepted finger.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/device/Device.h"

namespace engine {
namespace {
// Who holds the pointer; until the holder lets go, no other press can take it.
enum class Owner { None, Mouse, Finger };

struct FingerSlot {
    std::int64_t finger;
    size_t index;  // into touches
};

struct State {
    Vec2 pos;
    bool down = false, pressed = false, released = false;
    // -1 for the mouse, else the id of the touch that pressed. It stays set after the release, so
    // a reader of that frame still sees whose it was.
    int pointerId = -1;
    Owner owner = Owner::None;
    // Means something only while owner is Finger.
    std::int64_t ownerFinger = 0;

    std::vector<Input::Touch> touches;
    // The platform's finger for each touch. Add and erase in both lists together, or FindTouch
    // returns the wrong touch.
    std::vector<std::int64_t> touchFingers;  // parallel to touches
    // Fingers refused while multi-touch was off; each stays here until it lifts or focus is lost.
    std::vector<std::int64_t> ignoredFingers;

    std::array<bool, static_cast<size_t>(Key::Count)> held{}, wentDown{}, wentUp{};
    bool backDown = false;
    bool focusLost = false;
    std::vector<Input::TextEvent> text;
    Vec2 scroll;
    bool multiTouch = true;
    std::vector<InputEvent> queue;
};

State& S() {
    static State s;
    return s;
}

size_t K(Key k) { return static_cast<size_t>(k); }

// Skips released touches, which stay listed until the next BeginFrame. A finger that lifts and
// presses again within one frame therefore gets a new entry.
int FindTouch(std::int64_t finger) {
    auto& f = S().touchFingers;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == finger && !S().touches[i].released) return static_cast<int>(i);
    return -1;
}

// Gives the lowest id not in use: with 0 and 2 held, the next touch gets 1. The id of a touch
// released this frame is free again already.
int FreeTouchId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& t : S().touches) used |= t.id == id && !t.released;
        if (!used) return id;
    }
}

bool Ignored(std::int64_t finger) {
    auto& v = S().ignoredFingers;
    return std::find(v.begin(), v.end(), finger) != v.end();
}

void ReleasePointer(Vec2 at) {
    auto& s = S();
    s.pos = at;
    s.down = false;
    s.released = true;
    s.owner = Owner::None;
}
// A press in the bars round the drawn area lands on the area's nearest edge, so the whole
// window answers the pointer. Drags and releases are left as they come: a drag may
// carry on past the edge.
Vec2 OnScreen(Vec2 at) {
    // On a 720 wide screen, a press at x = 750 lands on 719 and one at -5 on 0. With no size yet
    // there is no valid range to clamp to, so the point passes unchanged.
    const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    if (w <= 0 || h <= 0) return at;
    return {std::clamp(at.x, 0.f, w - 1.f), std::clamp(at.y, 0.f, h - 1.f)};
}

}  // namespace

Vec2 Input::PointerPosition() { return S().pos; }
bool Input::PointerDown() { return S().down; }
bool Input::PointerPressed() { return S().pressed; }
bool Input::PointerReleased() { return S().released; }
int Input::PointerId() { return S().pointerId; }
const std::vector<Input::Touch>& Input::Touches() { return S().touches; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
bool Input::BackDown() { return S().backDown; }
bool Input::GetKey(Key k) { return k < Key::Count && S().held[K(k)]; }
bool Input::GetKeyDown(Key k) { return k < Key::Count && S().wentDown[K(k)]; }
bool Input::GetKeyUp(Key k) { return k < Key::Count && S().wentUp[K(k)]; }
const std::vector<Input::TextEvent>& Input::TextEvents() { return S().text; }
Vec2 Input::Scroll() { return S().scroll; }
// Affects later presses only; touches already down carry on.
void Input::SetMultiTouch(bool on) { S().multiTouch = on; }
bool Input::MultiTouch() { return S().multiTouch; }

void Input::Inject(InputEvent e) { S().queue.push_back(std::move(e)); }

void Input::InjectPress(float x, float y) { Inject(InputEvent::At(InputEvent::Type::MouseDown, x, y)); }
void Input::InjectMove(float x, float y) { Inject(InputEvent::At(InputEvent::Type::MouseMove, x, y)); }
void Input::InjectRelease(float x, float y) { Inject(InputEvent::At(InputEvent::Type::MouseUp, x, y)); }
void Input::InjectTouch(InputEvent::Type type, std::int64_t finger, float x, float y) {
    Inject(InputEvent::Finger(type, finger, x, y));
}
void Input::InjectBack() { InjectKey(Key::Back); }
void Input::InjectFocusLost() { Inject(InputEvent::Of(InputEvent::Type::FocusLost)); }
bool Input::FocusLost() { return S().focusLost; }
// Both events land in one batch, so for a key not already held GetKeyDown and GetKeyUp are true in
// the same frame while GetKey is false.
void Input::InjectKey(Key k) {
    InjectKeyDown(k);
    InjectKeyUp(k);
}
void Input::InjectKeyDown(Key k, bool repeat) { Inject(InputEvent::OfKey(InputEvent::Type::KeyDown, k, repeat)); }
void Input::InjectKeyUp(Key k) { Inject(InputEvent::OfKey(InputEvent::Type::KeyUp, k)); }
void Input::InjectText(const std::string& text) { Inject(InputEvent::Typed(text)); }

// Clears what lasts one frame and keeps what is still held: down, the owner, held keys and
// unreleased touches.
void Input::BeginFrame() {
    auto& s = S();
    s.pressed = s.released = false;
    // Runs backwards so that an erase does not shift entries still to be visited.
    for (size_t i = s.touches.size(); i-- > 0;) {
        if (s.touches[i].released) {
            s.touches.erase(s.touches.begin() + static_cast<long>(i));
            s.touchFingers.erase(s.touchFingers.begin() + static_cast<long>(i));
        } else {
            s.touches[i].pressed = false;
        }
    }
    s.wentDown.fill(false);
    s.wentUp.fill(false);
    s.focusLost = false;
    s.backDown = false;
    s.text.clear();
    s.scroll = {};
}

void Input::Apply(const InputEvent& e) {
    auto& s = S();
    using T = InputEvent::Type;
    const bool press = e.type == T::MouseDown || e.type == T::TouchDown;
    const Vec2 at = press ? OnScreen({e.x, e.y}) : Vec2{e.x, e.y};
    switch (e.type) {
        case T::MouseDown:
            if (s.owner != Owner::None) break;
            s.owner = Owner::Mouse;
            s.pos = at;
            s.down = s.pressed = true;
            s.pointerId = -1;
            break;
        case T::MouseMove:
            // Without a button held the mouse still moves the pointer, for hovering, but not while
            // a finger owns it.
            if (s.owner == Owner::Mouse) s.pos = at;
            else if (s.owner == Owner::None) { s.pos = at; s.pointerId = -1; }
            break;
        case T::MouseUp:
            if (s.owner == Owner::Mouse) ReleasePointer(at);
            break;
        case T::TouchDown: {
            if (FindTouch(e.finger) >= 0 || Ignored(e.finger)) break;
            // A touch released earlier in this frame does not count, so a quick second tap is
            // accepted with multi-touch off.
            bool othersDown = std::any_of(s.touches.begin(), s.touches.end(), [](auto& t) { return !t.released; });
            if (!s.multiTouch && othersDown) {
                s.ignoredFingers.push_back(e.finger);
                break;
            }
            Touch t{FreeTouchId(), at, true, false};
            s.touches.push_back(t);
            s.touchFingers.push_back(e.finger);
            // Later fingers never inherit the pointer: when the owner lifts, a finger still down
            // stays a plain touch, and the pointer waits for a new press.
            if (s.owner == Owner::None) {
                s.owner = Owner::Finger;
                s.ownerFinger = e.finger;
                s.pos = at;
                s.down = s.pressed = true;
                s.pointerId = t.id;
            }
            break;
        }
        case T::TouchMove: {
            int i = FindTouch(e.finger);
            if (i < 0) break;
            s.touches[i].position = at;
            if (s.owner == Owner::Finger && s.ownerFinger == e.finger) s.pos = at;
            break;
        }
        case T::TouchUp: {
            if (Ignored(e.finger)) {
                s.ignoredFingers.erase(std::find(s.ignoredFingers.begin(), s.ignoredFingers.end(), e.finger));
                break;
            }
            int i = FindTouch(e.finger);
            if (i < 0) break;
            s.touches[i].position = at;
            // Only marked here, so the game can see the release during this frame; BeginFrame
            // removes it.
            s.touches[i].released = true;
            if (s.owner == Owner::Finger && s.ownerFinger == e.finger) ReleasePointer(at);
            break;
        }
        case T::KeyDown:
            if (e.key >= Key::Count) break;
            if (!e.repeat && !s.held[K(e.key)]) {
                s.wentDown[K(e.key)] = true;
                if (e.key == Key::Back) s.backDown = true;
            }
            // Set on repeats too: a key whose first press was missed counts as held, without a
            // wentDown.
            s.held[K(e.key)] = true;
            // Holding backspace deletes on; a held return does not submit twice.
            if (e.key == Key::Backspace) s.text.push_back({TextEvent::Kind::Backspace, {}});
            if (e.key == Key::Return && !e.repeat) s.text.push_back({TextEvent::Kind::Return, {}});
            break;
        case T::KeyUp:
            if (e.key >= Key::Count) break;
            // A release with no press behind it reports nothing.
            if (s.held[K(e.key)]) s.wentUp[K(e.key)] = true;
            s.held[K(e.key)] = false;
            break;
        case T::Text:
            if (!e.text.empty()) s.text.push_back({TextEvent::Kind::Text, e.text});
            break;
        case T::Scroll:
            // Several scroll events in one frame add up.
            s.scroll += Vec2{e.x, e.y};
            break;
        case T::FocusLost:
            s.focusLost = true;
            // Releases that happen in another window never reach us: let go of everything.
            if (s.owner != Owner::None) ReleasePointer(s.pos);
            for (auto& t : s.touches) t.released = true;
            // Their lifts may never arrive, and a finger left in the list would have its next
            // press refused.
            s.ignoredFingers.clear();
            for (size_t k = 0; k < s.held.size(); ++k)
                if (s.held[k]) { s.held[k] = false; s.wentUp[k] = true; }
            break;
    }
}

void Input::ApplyInjected() {
    auto& s = S();
    // An event handler may inject more; those wait for the next frame.
    std::vector<InputEvent> batch;
    batch.swap(s.queue);
    for (auto& e : batch) Apply(e);
}

// Also drops queued events and turns multi-touch back on.
void Input::Reset() { S() = State{}; }

}  // namespace engine
