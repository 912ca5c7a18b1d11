#pragma once
// Tween helpers for UI components. Each targets the component it animates, so
// tween::Kill(image) (or the group, text, rect, slider) stops it, and it dies with it.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Text;
class Graphic;
class CanvasGroup;
class UiRect;
class Slider;
}  // namespace engine

namespace engine::tween {

Tween& Fade(Image* image, float alpha, float duration);
Tween& Fade(Text* text, float alpha, float duration);
Tween& Fade(CanvasGroup* group, float alpha, float duration);
Tween& Tint(Graphic* graphic, engine::Color end, float duration);  // the colour, alpha included
Tween& Fill(Image* image, float amount, float duration);
Tween& AnchorPos(UiRect* rect, Vec2 pos, float duration);
Tween& AnchorPosX(UiRect* rect, float x, float duration);
Tween& AnchorPosY(UiRect* rect, float y, float duration);
// Shakes the element sideways about where it stands: `amplitude` canvas units at first,
// dying away over `duration`, ending exactly where it began (a "not yet" for a tap).
Tween& ShakeX(UiRect* rect, float amplitude, float duration);
Tween& SizeDelta(UiRect* rect, Vec2 size, float duration);
Tween& SliderValue(Slider* slider, float value, float duration);

}  // namespace engine::tween
