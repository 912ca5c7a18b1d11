#pragma once
namespace game {
// Registers the scene-flow subsystem's sprites and templates ("CommonUI",
// "Popup/Popup_Exit"), the splash and title scenes and its example scene. Called once
// from game::Setup().
void RegisterScenesContent();
}  // namespace game
