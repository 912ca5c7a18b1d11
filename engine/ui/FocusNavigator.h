#pragma once
// Menus without a mouse. Tab / Shift+Tab and the arrow keys (the gamepad's d-pad and left
// stick arrive as arrow keys) move a focus ring through the controls of the top layer, or
// of the screen beneath every layer when that screen takes focus; Return, Space or the
// pad's A press the focused control exactly as a tap at its centre would; on a slider
// Left and Right move the value; on a text field they start typing. The ring shows once a
// key or button was used and hides again at the next pointer press.
//
// A control is reachable when it is live (active, enabled, interactable, not faded out)
// and a press at its centre would reach it: covered controls and everything beneath the
// top layer are not. A list (ScrollRect) and a carousel are stops too (IKeyStep): the
// arrows scroll or page them before the focus moves on. An entry of a list that is
// scrolled out of view stays reachable; focusing it scrolls it into view.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class GameObject;
class Image;

class FocusNavigator {
public:
    static constexpr int kRingSortingOrder = 32000;  // above every canvas and overlay
    static constexpr float kRingWidth = 4, kRingMargin = 6;  // canvas units

    static FocusNavigator& Instance();

    // Whether the screen beneath every layer takes focus. The play field turns it off
    // while its own keys aim and fire.
    bool navigateBase = true;

    // Once per frame from the UI module, after the pointer.
    void Process();
    // Before a frame is drawn: the ring follows the focused control.
    void PlaceRing();

    GameObject* focused() const { return focused_.Get(); }
    bool ringVisible() const { return ringVisible_; }
    // Focus from code, as if the keys had moved there (the ring shows).
    void Focus(GameObject* control);
    // The controls the keys can reach now, in reading order (rows top to bottom).
    std::vector<GameObject*> Controls() const;
    bool Reachable(GameObject* control) const;

    void Reset();

private:
    bool InScope() const;
    void Move(const std::vector<GameObject*>& controls, int dx, int dy);
    void Activate(GameObject* control);
    void EnsureRing();
    void ShowFocused();  // scrolls the focused list entry into view

    Ref<GameObject> focused_;
    bool ringVisible_ = false;
    Ref<Canvas> ringCanvas_;
    Ref<Image> ring_;
};

}  // namespace engine
