/*
 * Each enable starts one looping tween afresh from angle zero.
 */
#include "game/scenes/RotateObject.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void RotateObject::OnEnable() {
    engine::Transform* t = transform();
    // An endless tween never finishes by itself, so the earlier one is dropped before another
    // starts.
    engine::tween::Kill(t);
    t->SetLocalRotation(0);
    engine::tween::Rotate(t, isRight ? -360.f : 360.f, time, true)
        .SetEase(engine::Ease::Linear)
        .Loops(-1, engine::LoopType::Restart);
}

}  // namespace game
