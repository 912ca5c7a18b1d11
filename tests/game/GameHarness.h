#pragma once
// A Harness with the game's content registered: what every game test starts from.
#include "engine/testing/Harness.h"
#include "game/GameSetup.h"

namespace game::testing {

inline engine::testing::HarnessOptions GameOptions(engine::testing::HarnessOptions o = {}) {
    game::Setup();
    o.minAspect = game::kTallestScreen;
    o.maxAspect = game::kWidestScreen;
    return o;
}

}  // namespace game::testing
