#pragma once
namespace game {
// Registers the home subsystem's pictures and the home scene "2_Home". Called once from
// game::Setup().
void RegisterHomeContent();
}  // namespace game
