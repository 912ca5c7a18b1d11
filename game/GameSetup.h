#pragma once
namespace game {
// Registers everything the game adds to the engine: command-line options, procedural
// sprites, object templates and scenes. Idempotent; call before the App starts.
void Setup();
// The scene the binary opens when no --scene is given.
const char* FirstScene();
// The shapes of screen the game lays out for, width / height: from the tallest phone it
// fits (9 : 19.5) to 9 : 16. A window of another shape shows the game letterboxed.
inline constexpr float kTallestScreen = 9.f / 19.5f;
inline constexpr float kWidestScreen = 9.f / 16.f;
// Applies those limits to the renderer of the app being set up (after its modules).
void ShapeScreen();
}  // namespace game
