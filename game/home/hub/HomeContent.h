#pragma once
#include <functional>

namespace game {
// Registers the home subsystem's pictures and the home scene "2_Home". Called once from
// game::Setup(); `afterHomeBuilt` (may be empty) runs each time the home scene is built.
void RegisterHomeContent(std::function<void()> afterHomeBuilt = {});
}  // namespace game
