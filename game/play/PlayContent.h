#pragma once
// Registers what the play field adds to the engine: its sprites, its templates and the
// play scene "3_Play". Idempotent.
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class DragRotation;

// Given the HUD's object and its aim area when a run that is not a replay is built: where
// a bot that plays through the real input is attached (empty: none).
using PlayBot = std::function<void(engine::GameObject* hud, DragRotation* aim)>;

void RegisterPlayContent(PlayBot bot = {});

// Each builder file registers its own part.
void RegisterBlockTemplates();  // the row, the brick, the pickup and their effects
void RegisterBallTemplates();   // one ball per skin
void RegisterPlayScene(PlayBot bot);

}  // namespace game
