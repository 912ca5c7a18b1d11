/*
 * Lays out one line of text as glyph quads at a pixel size taken from a fixed ladder, then scales
 * those quads to the exact size wanted on screen. Draw rebuilds the layout only when the text,
 * font or ladder size changes, while worldSize measures afresh and leaves that layout alone.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/TextCache.h"

namespace engine {
namespace {
constexpr int kLadder[] = {6,  7,  8,  9,  10, 11, 12,  13,  14,  16,  18,  20,  22,  24,  26,  28,  32, 36,
                           40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 104, 112, 128, 144, 160, 176, 192, 224, 256, 288, 320};
}  // namespace

int WorldText::PixelBucket(float pixels) {
    // The ladder must stay ascending, so the first hit is the smallest size that fits. The
    // tolerance keeps 24.005 at 24 instead of 26; anything above 320 gets 320 and is enlarged when
    // drawn.
    for (int s : kLadder)
        if (static_cast<float>(s) >= pixels - 0.01f) return s;
    return kLadder[std::size(kLadder) - 1];
}

const std::string& WorldText::FontPath() const { return fontFile.empty() ? TextCache::DefaultFont(bold) : fontFile; }

Vec2 WorldText::worldSize() const {
    float s = std::fabs(transform()->lossyScale().y);
    Camera* cam = Camera::main();
    float k = cam ? cam->pixelsPerUnit() : 100.f;
    float want = fontSize * s * k;
    if (want < 0.5f || text_.empty()) return {};
    int px = PixelBucket(want);
    int w = 0, h = 0;
    if (!TextCache::Shared().Measure(FontPath(), px, text_, w, h)) return {};
    // With want 50, px 52 and k 100, a line measured 104 pixels wide is 1 world unit.
    float toWorld = want / px / k;
    return {w * toWorld, h * toWorld};
}

void WorldText::Draw(const RenderContext& ctx) {
    if (text_.empty() || color.a <= 0.f) return;
    const Transform* t = transform();
    Vec3 scale = t->lossyScale();
    float want = fontSize * std::fabs(scale.y) * ctx.pixelsPerUnit;
    if (want < 1.f) return;  // too small to read
    int px = PixelBucket(want);
    const std::string& font = FontPath();
    if (px != laidPx_ || font != laidFont_ || text_ != laidText_) {
        quads_.clear();
        lineW_ = 0;
        TextCache& cache = TextCache::Shared();
        // Measuring empty text supplies the line height; the width comes from Line.
        if (cache.Measure(font, px, {}, lineW_, lineH_)) lineW_ = cache.Line(font, px, text_, &quads_);
        laidPx_ = px;
        laidFont_ = font;
        laidText_ = text_;
    }
    if (lineH_ <= 0) return;
    const float ky = want / static_cast<float>(px);
    // Horizontal stretch follows the scale's x to y ratio, so scale (2, 1) doubles kx against ky.
    const float kx = ky * (std::fabs(scale.x) / std::max(std::fabs(scale.y), 1e-6f));
    const float w = lineW_ * kx, h = lineH_ * ky;
    Vec2 at = ctx.ToScreen(t->position().xy());
    float ax = alignment == TextAlign::Left ? 0.f : alignment == TextAlign::Center ? 0.5f : 1.f;
    const float left = at.x - ax * w, top = at.y - 0.5f * h;
    if (left > ctx.width || top > ctx.height || left + w < 0 || top + h < 0) return;
    for (const GlyphQuad& q : quads_) {
        SDL_FRect dst{left + q.x * kx, top + q.y * ky, q.src.w * kx, q.src.h * ky};
        // The casts drop fractions: a 12.4 by 16.9 target for a 12 by 16 glyph still counts as
        // unscaled.
        const bool unscaled = static_cast<int>(dst.w) == q.src.w && static_cast<int>(dst.h) == q.src.h;
        SpriteDraw::Region(ctx.renderer, q.page->For(unscaled), PixelRect{q.src.x, q.src.y, q.src.w, q.src.h}, dst,
                           color, -t->rotation(), {at.x, at.y});
    }
}

}  // namespace engine
