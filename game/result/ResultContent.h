#pragma once
// Registers the result scene "4_Result" (its set-up is game/result/ResultScene.cpp).
namespace game {

void RegisterResultContent();

}  // namespace game
