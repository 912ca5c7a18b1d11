#pragma once
// Spins its object endlessly, one full turn every `time` seconds, from the moment the
// object is enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RotateObject : public engine::Component {
public:
    engine::Vec3 rot{0, 0, 1};  // kept for the scene set-up; the spin is always about the screen axis
    float time = 2;
    bool isRight = false;  // clockwise when true

protected:
    void OnEnable() override;
};

}  // namespace game
