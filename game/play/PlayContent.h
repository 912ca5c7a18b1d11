#pragma once
// Registers what the play field adds to the engine: its sprites, its templates and the
// play scene "3_Play". Idempotent.
namespace game {

void RegisterPlayContent();

// Each builder file registers its own part.
void RegisterBlockTemplates();  // the row, the brick, the pickup and their effects
void RegisterBallTemplates();   // one ball per skin
void RegisterPlayScene();

}  // namespace game
