#pragma once
// Drawing a sprite into a screen rectangle, plain or nine-sliced, tinted, optionally
// rotated about a screen point. Shared by the world renderers and the UI.
#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteDraw {
public:
    // dst: the unrotated screen rectangle. angleDeg turns clockwise on screen about `pivot`
    // (screen pixels). The tint multiplies the sprite's colours and alpha.
    static bool Simple(SDL_Renderer* r, Sprite& sprite, const SDL_FRect& dst, Color tint,
                       double angleDeg = 0, SDL_FPoint pivot = {0, 0}, bool flipX = false, bool flipY = false);
    // Nine-slice by the sprite's border: corners keep their size (texture pixels times
    // borderScale), edges stretch one way, the centre both. Borders shrink to fit a small dst.
    static bool Sliced(SDL_Renderer* r, Sprite& sprite, const SDL_FRect& dst, Color tint, float borderScale = 1,
                       double angleDeg = 0, SDL_FPoint pivot = {0, 0});
    // A rectangle of a texture, as Simple.
    static bool Region(SDL_Renderer* r, Texture& texture, PixelRect src, const SDL_FRect& dst, Color tint,
                       double angleDeg = 0, SDL_FPoint pivot = {0, 0}, bool flipX = false, bool flipY = false);
    // Sets the texture's colour and alpha modulation from a tint (0..1 floats).
    static void ApplyTint(SDL_Texture* tex, Color tint);
};

}  // namespace engine
