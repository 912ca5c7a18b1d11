/*
 * Tweens the scale of a chosen transform on press and release, after passing the event to the
 * standard button; OnCreate picks that transform, falling back to the button's own.
 */
#include "game/content/ButtonBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void ButtonBase::OnCreate() {
    engine::Button::OnCreate();
    // The scale animation is the press look; the standard tint would fight it.
    transition = Transition::None;
    engine::Transform* own = transform();
    target = isOtherTarget && own->childCount() > 0 ? own->GetChild(0) : own;
}

void ButtonBase::OnPointerDown(const engine::PointerEvent& e) {
    engine::Button::OnPointerDown(e);
    engine::Transform* t = target.Get();
    if (!t) return;
    // Ends a release spring that is still running, so that two tweens don't pull the same scale at
    // once.
    engine::tween::Kill(t);
    engine::tween::Scale(t, 0.95f, 0.1f).SetEase(engine::Ease::OutCubic).RealTime();
}

void ButtonBase::OnPointerUp(const engine::PointerEvent& e) {
    engine::Button::OnPointerUp(e);
    engine::Transform* t = target.Get();
    if (!t) return;
    engine::tween::Kill(t);
    engine::tween::Scale(t, 1.f, 0.4f).SetEase(engine::Ease::OutElastic).RealTime();
}

}  // namespace game
