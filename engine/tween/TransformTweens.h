#pragma once
// Tween helpers on transforms; each tween targets the transform, so
// tween::Kill(transform) stops them and they die with its object.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

Tween& Move(Transform* t, Vec3 end, float duration);       // world position
Tween& MoveX(Transform* t, float end, float duration);
Tween& MoveY(Transform* t, float end, float duration);
Tween& LocalMove(Transform* t, Vec3 end, float duration);
Tween& LocalMoveY(Transform* t, float end, float duration);
Tween& Scale(Transform* t, Vec3 end, float duration);      // local scale
Tween& Scale(Transform* t, float end, float duration);
// Local rotation about z in degrees. fullTurn: go exactly to `end` (e.g. -360 is a whole
// clockwise turn); otherwise take the shortest way round.
Tween& Rotate(Transform* t, float end, float duration, bool fullTurn = true);

}  // namespace engine::tween
