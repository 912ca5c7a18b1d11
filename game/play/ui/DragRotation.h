#pragma once
// The aim area. A press and a drag turn the aim pivot towards the finger, within 83
// degrees either side of straight up; the release fires the volley in the last aimed
// direction. Everything is refused while the turn loop is locked, and while a rocket
// lane is being chosen (the launcher is hidden then; a shot would lock the turn).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/IPointerDown.h"
#include "engine/ui/IPointerUp.h"

namespace engine {
class GameObject;
}

namespace game {

class ButtonRocket;

class DragRotation : public engine::Component,
                     public engine::IPointerDown,
                     public engine::IDrag,
                     public engine::IPointerUp {
public:
    static constexpr float kMaxAngle = 83.f;

    bool isInteractable = false;
    engine::Ref<engine::GameObject> playerCenter;  // the pivot that carries the aim line
    engine::Ref<ButtonRocket> rocket;              // optional: its lane choice mutes the area

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    // The keys' and gamepad's aim: turn by `degrees` (positive to the left, clamped) as a
    // drag would, and fire as a release would. Refused exactly when the pointer is.
    void TurnBy(float degrees);
    void Fire();

    // Degrees about z from straight up (positive to the left) towards `point`, clamped.
    static float AimAngle(engine::Vec2 pivot, engine::Vec2 point);

private:
    bool Refused() const;
    void ApplyAngle(engine::Vec2 screen);
};

}  // namespace game
