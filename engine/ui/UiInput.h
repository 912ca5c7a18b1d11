#pragma once
// Routes the one pointer to UI elements.
//
// A press goes to the topmost raycast target under it (later canvases over earlier ones,
// later siblings over earlier ones) and from there to the nearest object, on it or above
// it, that handles IPointerDown; drags go to the nearest IDrag handler of the pressed
// element; the release goes to the pressed element wherever the pointer is, and a click
// (IPointerClick) follows when the release lands on the same click handler as the press.
// An element under a canvas group that is not interactable still blocks the pointer but
// receives nothing. With no active InputDispatcher nothing is routed at all, except to
// canvases marked ignoresDispatcher (the platform's overlays).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiHit.h"

namespace engine {

class Canvas;
class Component;
class ISelectable;

// The pointer as the input module saw it this frame.
struct PointerSample {
    Vec2 position;          // window pixels
    bool pressed = false;   // went down this frame
    bool released = false;  // came up this frame
    bool held = false;      // is down at the end of the frame
};

class UiInput {
public:
    static UiInput& Instance();

    void Process(const PointerSample& s);
    // Typed text and editing keys for the focused element.
    void Text(const std::string& utf8);
    void Backspace();
    void Submit();

    // Lays out every canvas and returns the topmost element at a window point.
    UiHit Raycast(Vec2 screen) const;
    bool Enabled() const;
    // Whether a UI element that takes input lies under a window point, and whether the
    // press under way began on one: world input (aiming) leaves those presses alone.
    bool IsOverUi(Vec2 screen) const;
    bool PressOnUi() const { return pressActive_ && pressOnUi_; }
    bool PressActive() const { return pressActive_; }
    GameObject* pressed() const { return pressed_.Get(); }

    // Focus for the input field.
    void Select(Component* c);
    void Deselect(Component* c);
    Component* selected() const { return selected_.Get(); }

    // A tap on `target` from the keys (a press and release at its centre, this frame):
    // its press, release and click handlers run as for the pointer. Nothing happens while
    // UI input is off, unless it lies on an overlay that ignores the switch.
    void Tap(GameObject* target);

    void Cancel();  // drops a press under way (release without a click) and the focus
    void Reset();   // forgets everything (between apps)

private:
    void Press(Vec2 p);
    void Drag(Vec2 p);
    void Release(Vec2 p);

    void CancelPress();
    void DropFocus();

    Ref<GameObject> pressed_, dragTarget_, clickTarget_;
    Ref<Component> selected_;
    Vec2 pressPos_, lastPos_;
    bool pressActive_ = false;
    bool pressOnSystem_ = false;
    bool pressOnUi_ = false;  // the press began on an ignoresDispatcher canvas
    bool systemOnly_ = false;     // input is off: only ignoresDispatcher canvases take it
    mutable std::vector<Canvas*> order_;  // reused by Raycast
};

}  // namespace engine
