#include "game/play/ui/TiltCamera.h"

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

float TiltCamera::Noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ % 20001u) / 10000.f - 1.f;  // [-1, 1]
}

engine::Vec2 TiltCamera::InsideUnitCircle() {
    for (;;) {
        const engine::Vec2 v{Noise(), Noise()};
        if (v.SqrLength() <= 1) return v;
    }
}

void TiltCamera::OnUpdate() {
    if (isShaking) {
        // Its own noise, not the run's seeded stream: how many frames a shake lasts
        // depends on the frame rate and the game speed, and must not change the next rows.
        const engine::Vec2 r = InsideUnitCircle();
        transform()->SetLocalPosition(
            {initialPosition.x + r.x * shakePower, initialPosition.y + r.y * shakePower, initialPosition.z});
    } else {
        transform()->SetLocalPosition(initialPosition);
    }
}

}  // namespace game
