#include "game/play/ui/TiltCamera.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void TiltCamera::OnStart() { initialPosition = transform()->localPosition(); }

void TiltCamera::Shaking(float power) {
    shakePower = power;
    if (!isActiveAndEnabled()) return;  // a camera that is switched off has nothing to shake
    StartRoutine(ShakeCo());
}

engine::Routine TiltCamera::ShakeCo() {
    isShaking = true;
    co_await engine::Seconds(time);
    // The first shake to end stops them all; later ones only adopted the power.
    isShaking = false;
}

void TiltCamera::OnUpdate() {
    if (isShaking) {
        engine::Vec3 r = engine::Random::InsideUnitSphere();
        transform()->SetLocalPosition(
            {initialPosition.x + r.x * shakePower, initialPosition.y + r.y * shakePower, initialPosition.z});
    } else {
        transform()->SetLocalPosition(initialPosition);
    }
}

}  // namespace game
