/*
 * Turns a sprite or texture rectangle, a tint and an angle into draw calls. Simple hands the
 * sprite's rectangle to Region, which draws through the software target bound to the renderer or,
 * without one, through SDL's copy calls. Sliced cuts the sprite at its borders into up to nine
 * cells and sends them down the same two routes itself, leaving borderless sprites to Simple and
 * very thin bars to Region. False means that nothing was drawn or that a copy failed.
 */
#include "engine/render/SpriteDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SoftwareTarget.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); }
SDL_Color ToColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// An upright span thinner than two pixels lands on whole pixels, at least one: renderers
// that cut fractional rectangles to integers would otherwise drop it at some scales. A
// span under a pixel keeps its weight as opacity instead of size.
void SnapThin(float& start, float& length, float& alpha) {
    // Empty or negative spans pass through for the callers to reject. Start 10.3 and length 0.4
    // give alpha times 0.4, start round(10.0) = 10 and length 1, the pixel that holds the span's
    // centre.
    if (length >= 2.f || length <= 0.f) return;
    if (length < 1.f) alpha *= length;
    const float first = std::round(start + length * 0.5f - 0.5f);
    start = first;
    length = std::max(1.f, std::round(length));
}

SDL_FRect Upright(SDL_FRect dst, Color& tint) {
    // Both axes may fade the same tint: 0.5 by 0.5 pixels leaves a quarter of the alpha.
    SnapThin(dst.x, dst.w, tint.a);
    SnapThin(dst.y, dst.h, tint.a);
    return dst;
}
}  // namespace

// SDL keeps the modulation on the texture until it is set again, so it is set before each use
// rather than reset afterwards.
void SpriteDraw::ApplyTint(SDL_Texture* tex, Color tint) {
    SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
}

bool SpriteDraw::Simple(SDL_Renderer* r, Sprite& sprite, const SDL_FRect& dst, Color tint, double angleDeg,
                        SDL_FPoint pivot, bool flipX, bool flipY) {
    if (!sprite.texture()) return false;
    return Region(r, *sprite.texture(), sprite.rect(), dst, tint, angleDeg, pivot, flipX, flipY);
}

bool SpriteDraw::Region(SDL_Renderer* r, Texture& texture, PixelRect pr, const SDL_FRect& in, Color tint,
                        double angleDeg, SDL_FPoint pivot, bool flipX, bool flipY) {
    // Comes before the alpha test and the byte conversion, since snapping may lower tint.a. Turned
    // rectangles keep their fractions.
    const SDL_FRect dst = angleDeg == 0 ? Upright(in, tint) : in;
    if (tint.a <= 0.f || dst.w <= 0 || dst.h <= 0) return false;
    SDL_Rect src{pr.x, pr.y, pr.w, pr.h};
    if (SoftwareTarget* soft = SoftwareTarget::For(r)) {
        if (angleDeg == 0) return soft->Copy(texture, src, dst, ToColor(tint), flipX, flipY);
        return soft->CopyTurned(texture, src, dst, ToColor(tint), angleDeg, {pivot.x - dst.x, pivot.y - dst.y}, flipX,
                                flipY);
    }
    SDL_Texture* tex = texture.Handle(r);
    if (!tex) return false;
    ApplyTint(tex, tint);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (angleDeg == 0 && flip == 0) return SDL_RenderCopyF(r, tex, &src, &dst) == 0;
    SDL_FPoint center{pivot.x - dst.x, pivot.y - dst.y};
    return SDL_RenderCopyExF(r, tex, &src, &dst, angleDeg, &center, static_cast<SDL_RendererFlip>(flip)) == 0;
}

bool SpriteDraw::Sliced(SDL_Renderer* r, Sprite& sprite, const SDL_FRect& in, Color tint, float borderScale,
                        double angleDeg, SDL_FPoint pivot) {
    SpriteBorder b = sprite.border();
    if (b.empty()) return Simple(r, sprite, in, tint, angleDeg, pivot);
    const SDL_FRect dst = angleDeg == 0 ? Upright(in, tint) : in;
    // A bar a pixel or two thick has no room for its corners: its middle stretched is it.
    if (angleDeg == 0 && (dst.h < 3.f || dst.w < 3.f)) {
        if (!sprite.texture()) return false;
        PixelRect pr = sprite.rect();
        const int cx = static_cast<int>(b.left), cy = static_cast<int>(b.top);
        PixelRect mid{pr.x + (dst.w < 3.f ? 0 : cx), pr.y + (dst.h < 3.f ? 0 : cy),
                      dst.w < 3.f ? pr.w : std::max(1, pr.w - cx - static_cast<int>(b.right)),
                      dst.h < 3.f ? pr.h : std::max(1, pr.h - cy - static_cast<int>(b.bottom))};
        if (dst.h < 3.f) mid = {mid.x, pr.y + pr.h / 2, mid.w, 1};
        // Keeps the row chosen just above, so when both sides are thin the source shrinks to the
        // single centre texel.
        if (dst.w < 3.f) mid = {pr.x + pr.w / 2, mid.y, 1, mid.h};
        // Region snaps again without effect: a side that was snapped is now whole and at least 1,
        // so its alpha isn't cut twice.
        return Region(r, *sprite.texture(), mid, dst, tint);
    }
    if (tint.a <= 0.f || dst.w <= 0 || dst.h <= 0 || !sprite.texture()) return false;
    SoftwareTarget* soft = SoftwareTarget::For(r);
    SDL_Texture* tex = soft ? nullptr : sprite.texture()->Handle(r);
    if (!soft && !tex) return false;
    if (tex) ApplyTint(tex, tint);
    const SDL_Color tintBytes = ToColor(tint);
    PixelRect pr = sprite.rect();
    // Source columns/rows (texture pixels) and destination columns/rows (screen pixels).
    float sx[4] = {0, b.left, pr.w - b.right, static_cast<float>(pr.w)};
    float sy[4] = {0, b.top, pr.h - b.bottom, static_cast<float>(pr.h)};
    float dl = b.left * borderScale, dr = b.right * borderScale;
    float dt = b.top * borderScale, db = b.bottom * borderScale;
    // Borders too wide for dst shrink together: 20 and 10 in a width of 15 get k = 0.5, so 10 and
    // 5, and the middle column is empty.
    if (dl + dr > dst.w) { float k = dst.w / (dl + dr); dl *= k; dr *= k; }
    if (dt + db > dst.h) { float k = dst.h / (dt + db); dt *= k; db *= k; }
    float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    bool ok = true;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            float w = dx[col + 1] - dx[col], h = dy[row + 1] - dy[row];
            // An empty cell, from a missing border or no middle, is skipped without counting as a
            // failure.
            if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
            SDL_Rect src{pr.x + static_cast<int>(sx[col]), pr.y + static_cast<int>(sy[row]), static_cast<int>(sw),
                         static_cast<int>(sh)};
            SDL_FRect d{dx[col], dy[row], w, h};
            if (soft && angleDeg == 0) {
                ok &= soft->Copy(*sprite.texture(), src, d, tintBytes);
            } else if (soft) {
                // Measured from each cell's own corner, the pivot is one screen point for all
                // nine, so they turn as one picture.
                ok &= soft->CopyTurned(*sprite.texture(), src, d, tintBytes, angleDeg, {pivot.x - d.x, pivot.y - d.y});
            } else if (angleDeg == 0) {
                ok &= SDL_RenderCopyF(r, tex, &src, &d) == 0;
            } else {
                SDL_FPoint c{pivot.x - d.x, pivot.y - d.y};
                ok &= SDL_RenderCopyExF(r, tex, &src, &d, angleDeg, &c, SDL_FLIP_NONE) == 0;
            }
        }
    return ok;
}

}  // namespace engine
