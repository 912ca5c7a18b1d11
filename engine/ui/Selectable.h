#pragma once
// Base of the controls (Button, Slider, InputField): the interactable switch and the
// look of the normal, pressed and disabled states, applied as a tint on the target
// graphic (by default the graphic on the same object). A control is interactable when
// its own flag and every canvas group above it say so.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDown.h"
#include "engine/ui/IPointerUp.h"

namespace engine {

class Graphic;
class UiRect;

class Selectable : public Component, public IPointerDown, public IPointerUp {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    UiRect* rect() const;
    bool isPressed() const { return pressed_; }

    // Subclasses that animate their own press look override these and call them.
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace engine
