#pragma once
namespace game {
// Registers everything the game adds to the engine: command-line options, procedural
// sprites, object templates and scenes. Idempotent; call before the App starts.
void Setup();
// The scene the binary opens when no --scene is given.
const char* FirstScene();
}  // namespace game
