/*
 * Each helper wraps the raw Transform pointer in a getter and a setter, hands the pair to To or
 * ToFloat, and tags the tween with the transform. That tag matters: the manager tests the target
 * before it advances a tween, so the lambdas are not run on a dead transform. Single-axis helpers
 * read the whole vector again on each step and replace one component, so tweens on different axes
 * can run together.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>

namespace engine::tween {

Tween& Move(Transform* t, Vec3 end, float duration) {
    return To<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration).Target(t);
}
Tween& MoveX(Transform* t, float end, float duration) {
    return ToFloat([t] { return t->position().x; },
                   [t](float v) { Vec3 p = t->position(); p.x = v; t->SetPosition(p); }, end, duration)
        .Target(t);
}
Tween& MoveY(Transform* t, float end, float duration) {
    return ToFloat([t] { return t->position().y; },
                   [t](float v) { Vec3 p = t->position(); p.y = v; t->SetPosition(p); }, end, duration)
        .Target(t);
}
Tween& LocalMove(Transform* t, Vec3 end, float duration) {
    return To<Vec3>([t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end, duration)
        .Target(t);
}
Tween& LocalMoveY(Transform* t, float end, float duration) {
    return ToFloat([t] { return t->localPosition().y; },
                   [t](float v) { Vec3 p = t->localPosition(); p.y = v; t->SetLocalPosition(p); }, end, duration)
        .Target(t);
}
Tween& Scale(Transform* t, Vec3 end, float duration) {
    return To<Vec3>([t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, duration).Target(t);
}
Tween& Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

Tween& Rotate(Transform* t, float end, float duration, bool fullTurn) {
    if (!fullTurn) {
        float cur = t->localRotation();
        // remainder yields a difference within [-180, 180]. From 350 to 10 it gives 20, so the end
        // becomes 370 and not a 340 degree turn back.
        float d = std::remainder(end - cur, 360.f);
        end = cur + d;
    }
    return ToFloat([t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); }, end, duration)
        .Target(t);
}

}  // namespace engine::tween
