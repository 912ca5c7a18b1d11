#pragma once
// A button that shrinks while pressed and springs back on release, on real time so it
// still answers while the game is paused. The click itself is the standard button's.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace game {

class ButtonBase : public engine::Button {
public:
    // Scale the first child instead of the button itself (a button whose hit area is
    // larger than its picture).
    bool isOtherTarget = false;
    engine::Ref<engine::Transform> target;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

protected:
    void OnCreate() override;
};

}  // namespace game
