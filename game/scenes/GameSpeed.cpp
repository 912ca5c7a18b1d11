/*
 * Keeps pause and speed as separate values and sends their combination to the engine after each
 * change.
 */
#include "game/scenes/GameSpeed.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void GameSpeed::SetPaused(bool on) {
    paused_ = on;
    Apply();
}

void GameSpeed::SetFast(int x) {
    // Out-of-range requests are clamped: 0 becomes 1, 5 becomes 3.
    fast_ = std::clamp(x, 1, 3);
    Apply();
}

void GameSpeed::BeginLoad() {
    fast_ = 1;
    Apply();
}

void GameSpeed::EndLoad() {
    paused_ = false;
    fast_ = 1;
    Apply();
}

void GameSpeed::Apply() const { engine::Time::SetScale(paused_ ? 0.f : static_cast<float>(fast_)); }

}  // namespace game
