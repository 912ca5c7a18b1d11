#pragma once
// Tween helpers on world renderers. Each tween targets the renderer component, so
// tween::Kill(renderer) stops its fades (not the transform's moves or scales) and the
// tween dies with the renderer.
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace engine::tween {

Tween& Fade(SpriteRenderer* r, float alpha, float duration);
Tween& Fade(WorldText* t, float alpha, float duration);
// The whole colour, alpha included.
Tween& Tint(SpriteRenderer* r, Color end, float duration);
Tween& Tint(WorldText* t, Color end, float duration);

}  // namespace engine::tween
