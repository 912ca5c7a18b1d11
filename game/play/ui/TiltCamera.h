#pragma once
// Shakes the play camera it sits on. Several shakes may overlap: each one sets the
// shared power, and the first to end stops the shaking for all.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace game {

class TiltCamera : public engine::Component {
public:
    bool isShaking = false;
    float shakePower = 0.02f;  // radius, world units
    float time = 0.2f;         // seconds, game time
    engine::Vec3 initialPosition{};

    void Shaking(float power);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine ShakeCo();
    float Noise();
    engine::Vec2 InsideUnitCircle();
    std::uint32_t noise_ = 0x9E3779B9u;
};

}  // namespace game
