/*
 * Works out where a sprite lands on screen from its transform and the context's pixels per unit,
 * then leaves the drawing to SpriteDraw. Draw returns early for a missing, fully clear, tiny or
 * off-screen sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SpriteDraw.h"

namespace engine {

Vec2 SpriteRenderer::worldSize() const {
    if (!sprite) return {};
    Vec3 s = transform()->lossyScale();
    Vec2 base = drawMode == SpriteDrawMode::Sliced ? size : sprite->worldSize();
    return {std::fabs(base.x * s.x), std::fabs(base.y * s.y)};
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!sprite || color.a <= 0.f) return;
    const Transform* t = transform();
    Vec3 scale = t->lossyScale();
    Vec2 base = drawMode == SpriteDrawMode::Sliced ? size : sprite->worldSize();
    float w = std::fabs(base.x * scale.x) * ctx.pixelsPerUnit;
    float h = std::fabs(base.y * scale.y) * ctx.pixelsPerUnit;
    if (w < 0.01f || h < 0.01f) return;
    Vec2 at = ctx.ToScreen(t->position().xy());
    // Skip what is clearly off screen (the bounding circle of the rotated rect).
    float reach = w + h;
    // No corner is farther from a pivot inside the sprite than the diagonal, which w + h exceeds:
    // 30 by 40 has 50 against 70.
    if (at.x + reach < 0 || at.x - reach > ctx.width || at.y + reach < 0 || at.y - reach > ctx.height) return;

    // A flip and a negative scale cancel out.
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    Vec2 pv = sprite->pivot();
    float px = fx ? 1.f - pv.x : pv.x;
    // The pivot counts up from the bottom, the screen down from the top: 0.25 unflipped becomes
    // 0.75 of h.
    float pyTop = fy ? pv.y : 1.f - pv.y;
    SDL_FRect dst{at.x - px * w, at.y - pyTop * h, w, h};
    double angle = -t->rotation();  // world turns counter-clockwise, the screen clockwise
    if (drawMode == SpriteDrawMode::Sliced) {
        float borderScale = ctx.pixelsPerUnit / sprite->pixelsPerUnit() *
                            std::fmin(std::fabs(scale.x), std::fabs(scale.y));
        SpriteDraw::Sliced(ctx.renderer, *sprite, dst, color, borderScale, angle, {at.x, at.y});
    } else {
        SpriteDraw::Simple(ctx.renderer, *sprite, dst, color, angle, {at.x, at.y}, fx, fy);
    }
}

}  // namespace engine
