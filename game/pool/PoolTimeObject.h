#pragma once
// A copy waiting for its delayed return to the pool.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

struct PoolTimeObject {
    engine::Ref<engine::GameObject> instance;  // reads null if the copy was destroyed meanwhile
    float time = 0;                            // delay, seconds of game time
};

}  // namespace game
