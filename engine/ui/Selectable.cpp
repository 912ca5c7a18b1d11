/*
 * Turns the interactable flag, the canvas groups above and the pressed flag into one tint,
 * rewritten on every update so that a change in any of them shows without being announced.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Selectable::OnCreate() {
    UiRect::Of(gameObject());
    if (!targetGraphic) targetGraphic = Get<Graphic>();
}

UiRect* Selectable::rect() const { return gameObject()->Get<UiRect>(); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnUpdate() { ApplyTint(); }

void Selectable::OnDisable() {
    // A press does not outlive being disabled: when enabled again, the control starts unpressed.
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g && (g = Get<Graphic>())) targetGraphic = g;  // the graphic may be added after the control
    if (!g || transition != Transition::ColorTint) return;
    // Disabled wins over pressed, so a control switched off while held shows disabledColor.
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
