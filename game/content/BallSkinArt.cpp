#include "game/content/BallSkinArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/BallSkins.h"
#include "game/content/Palette.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

float Smooth(float edge, float aa, float x) {
    const float t = std::clamp((x - edge + aa) / (2 * aa), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Signed distance to a five-pointed star pointing up (outer radius r, inner ratio rf).
float StarDistance(Vec2 p, float r, float rf) {
    const Vec2 k1{0.809016994f, -0.587785252f};
    const Vec2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2 * std::max(Vec2::Dot(k1, p), 0.f));
    p = p - k2 * (2 * std::max(Vec2::Dot(k2, p), 0.f));
    p.x = std::fabs(p.x);
    p.y -= r;
    const Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0, 1};
    const float h = std::clamp(Vec2::Dot(p, ba) / Vec2::Dot(ba, ba), 0.f, r);
    const Vec2 d = p - ba * h;
    return d.Length() * (p.y * ba.x - p.x * ba.y >= 0 ? 1.f : -1.f);
}

// How much of the accent colour shows at p (unit disc, +y up); aa is one pixel in those units.
float Pattern(SkinPattern pattern, Vec2 p, float aa) {
    const float d = p.Length();
    switch (pattern) {
    case SkinPattern::Solid:
        return 0;
    case SkinPattern::Gradient:
        return Smooth(0.5f, 0.5f, (1 - p.y) * 0.5f);
    case SkinPattern::Stripes: {
        const float u = p.x * 0.866f + p.y * 0.5f;
        constexpr float f = 2.6f * engine::kPi;
        return Smooth(0, aa * f, std::sin(u * f));
    }
    case SkinPattern::Meridian: {
        const float c = std::sqrt(std::max(1 - p.y * p.y, 0.02f));
        const float lon = std::asin(std::clamp(p.x / c, -1.f, 1.f));
        constexpr float f = 5.f;
        return Smooth(0, aa * f * 1.5f, std::sin(lon * f * 2));
    }
    case SkinPattern::Rings: {
        constexpr float f = 3.f * engine::kPi;
        return Smooth(0, aa * f, std::sin(d * f + 0.6f));
    }
    case SkinPattern::Checker: {
        // Diamonds: a checker turned by 45 degrees.
        const float u = (p.x + p.y) * 0.7071f, v = (p.x - p.y) * 0.7071f;
        constexpr float f = 2.2f * engine::kPi;
        return Smooth(0, aa * f * 0.8f, std::sin(u * f) * std::sin(v * f));
    }
    case SkinPattern::Dots: {
        constexpr float cell = 0.46f;
        const float row = std::floor(p.y / cell);
        const float x = p.x / cell + (static_cast<int>(row) % 2 == 0 ? 0.f : 0.5f);
        const Vec2 q{x - std::floor(x) - 0.5f, p.y / cell - row - 0.5f};
        return 1 - Smooth(0.26f, aa / cell, q.Length());
    }
    case SkinPattern::Swirl: {
        const float a = std::atan2(p.y, p.x);
        return Smooth(0, aa * 8, std::sin(a * 3 + d * 6.5f));
    }
    case SkinPattern::Halves:
        return Smooth(0, aa, p.x * 0.8f - p.y * 0.6f);
    case SkinPattern::Band: {
        const float v = std::fabs(p.y + 0.38f * p.x);
        return std::max(1 - Smooth(0.16f, aa, v), 1 - Smooth(0.05f, aa, std::fabs(v - 0.3f)));
    }
    case SkinPattern::Star:
        return 1 - Smooth(0, aa, StarDistance(p, 0.66f, 0.42f));
    case SkinPattern::Cross:
        return 1 - Smooth(0.17f, aa, std::min(std::fabs(p.x), std::fabs(p.y)));
    }
    return 0;
}

// The pattern on a sphere lit from the upper left, with a small bright highlight.
Color Shade(const BallSkin& skin, Vec2 p, float aa) {
    Color c = Color::Lerp(skin.base, skin.accent, Pattern(skin.pattern, p, aa));
    const float z = std::sqrt(std::max(1 - Vec2::Dot(p, p), 0.f));
    constexpr float lx = -0.42f, ly = 0.52f, lz = 0.744f;  // unit light direction
    const float diffuse = std::max(p.x * lx + p.y * ly + z * lz, 0.f);
    const float light = 0.66f + 0.4f * diffuse;
    c = Color::Lerp(Palette::SkinShade, c, std::min(light, 1.f));
    if (light > 1) c = Color::Lerp(c, Palette::TextPrimary, (light - 1) * 0.6f);
    // Half vector between the light and the viewer, for the highlight.
    const float hx = lx, hy = ly, hz = lz + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float shine = std::pow(std::max((p.x * hx + p.y * hy + z * hz) / hl, 0.f), 40.f);
    c = Color::Lerp(c, Palette::TextPrimary, shine * Palette::SkinLight.a);
    c.a = 1;
    return c;
}

std::shared_ptr<engine::Sprite> Draw(const BallSkin& skin, int texture, float radius, float ppu,
                                     const std::string& name) {
    SDL_Surface* s = engine::ProceduralArt::NewSurface(texture, texture, skin.base.WithAlpha(0));
    if (!s) return nullptr;
    const float c = texture * 0.5f;
    if (skin.glow > 0)
        engine::ProceduralArt::FillRing(s, c, c, radius, 2, skin.rim.WithAlpha(skin.glow), radius * 0.22f);
    const float aa = 1.f / radius;
    engine::ProceduralArt::FillCircleShaded(s, c, c, radius, [&](Vec2 p) { return Shade(skin, p, aa); });
    const float rim = std::max(radius * 0.08f, 1.5f);
    engine::ProceduralArt::FillRing(s, c, c, radius - rim * 0.5f, rim, skin.rim.WithAlpha(0.9f));
    return engine::Sprite::FromSurface(s, ppu, name);
}

}  // namespace

std::shared_ptr<engine::Sprite> BallSkinArt::ListPicture(const BallSkin& skin, const std::string& name) {
    // 72-pixel radius in a 200-pixel square, 150 pixels per unit: 133 canvas units across,
    // the ball itself 96, sharp up to a 1080-pixel-wide window.
    return Draw(skin, 200, 72, 150, name);
}

std::shared_ptr<engine::Sprite> BallSkinArt::PlayPicture(const BallSkin& skin, const std::string& name) {
    // A 24-pixel radius is the collider's radius at 200 pixels per unit: crisp up to a
    // 1080 × 1920 window. The square leaves room for the halo.
    constexpr float kRadius = 24;
    return Draw(skin, 72, kRadius, kRadius / PlayLayout::kBallRadius, name);
}

}  // namespace game
