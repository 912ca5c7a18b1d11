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
    if (!tex_ || px != texPx_ || font != texFont_ || text_ != texText_) {
        tex_ = TextCache::Shared().Get(font, px, text_);
        texPx_ = px;
        texFont_ = font;
        texText_ = text_;
    }
    if (!tex_) return;
    float k = want / static_cast<float>(px);
    float w = tex_->width() * k * (std::fabs(scale.x) / std::max(std::fabs(scale.y), 1e-6f));
    float h = tex_->height() * k;
    Vec2 at = ctx.ToScreen(t->position().xy());
    float ax = alignment == TextAlign::Left ? 0.f : alignment == TextAlign::Center ? 0.5f : 1.f;
    SDL_FRect dst{at.x - ax * w, at.y - 0.5f * h, w, h};
    if (dst.x > ctx.width || dst.y > ctx.height || dst.x + w < 0 || dst.y + h < 0) return;
    SpriteDraw::Region(ctx.renderer, *tex_, PixelRect{0, 0, tex_->width(), tex_->height()}, dst, color,
                       -t->rotation(), {at.x, at.y});
}

}  // namespace engine
