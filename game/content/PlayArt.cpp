/*
 * Builds the play field's pictures and hands them to the engine's sprite store by name. Bricks,
 * their shadow and the other field pictures share one pixel density, so their sizes follow from
 * the layout's world units, while the call-back icon uses the UI's 100 pixels per unit. Bricks and
 * shadow are stored as functions that draw later; the rest are drawn during registration. Asking
 * for the brick list registers everything first.
 */
#include "game/content/PlayArt.h"


#include "engine/core/Assets.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/Palette.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

using engine::ProceduralArt;

// 150 pixels per world unit fill a 1080 × 1920 window; a little more keeps edges crisp.
constexpr float kPpu = 162.f;
// Adding 0.5 before the cut rounds to the nearest pixel: 0.94 × 162 = 152.28 gives 152.
constexpr int kBrickPx = static_cast<int>(PlayLayout::kBrickSize * kPpu + 0.5f);
constexpr float kBrickRadius = kBrickPx * 0.16f;

std::shared_ptr<engine::Sprite> Brick(int index) {
    const engine::Color base = Palette::BrickRamp[index];
    // The clear pixels keep the brick's own red, green and blue, so the edge has no foreign colour
    // to blend with.
    SDL_Surface* s = ProceduralArt::NewSurface(kBrickPx, kBrickPx, base.WithAlpha(0));
    if (!s) return nullptr;
    const float w = static_cast<float>(kBrickPx);
    ProceduralArt::FillRoundedRect(s, 0, 0, w, w, kBrickRadius, base);
    // A lit upper half, inset, reads as a slightly raised tile without hurting the number.
    const float inset = w * 0.045f;
    // The radius shrinks by the same inset (24.32 - 6.84 = 17.48), which keeps the inner corners
    // parallel to the outer ones.
    ProceduralArt::FillRoundedRect(s, inset, inset, w - 2 * inset, w * 0.46f, kBrickRadius - inset,
                                   Palette::BrickHighlight);
    return engine::Sprite::FromSurface(s, kPpu, PlayArt::BrickName(index));
}

std::shared_ptr<engine::Sprite> BrickShadow() {
    // The margin is wider than the 12 passed for the soft edge, so the shadow can fade out before
    // the picture ends. The sprite is 188 pixels square against the brick's 152.
    const int pad = 18;
    const int size = kBrickPx + 2 * pad;
    SDL_Surface* s = ProceduralArt::NewSurface(size, size, {0, 0, 0, 0});
    if (!s) return nullptr;
    ProceduralArt::FillSoftRoundedRect(s, pad, pad, kBrickPx, kBrickPx, kBrickRadius, 12, Palette::Shadow);
    return engine::Sprite::FromSurface(s, kPpu, PlayArt::kBrickShadow);
}

std::shared_ptr<engine::Sprite> RecallIcon() {
    const int n = 160;
    SDL_Surface* s = ProceduralArt::NewSurface(n, n);
    if (!s) return nullptr;
    const engine::Color c = Palette::TextPrimary;
    // Surface y grows downwards: the shaft runs from 26 to 92, the head's tip is at 114 and the
    // bar lies at 136, leaving a gap between tip and bar.
    ProceduralArt::FillCapsule(s, {80, 26}, {80, 92}, 10, c);
    ProceduralArt::FillPolygon(s, {{42, 74}, {118, 74}, {80, 114}}, c, 4);
    ProceduralArt::FillCapsule(s, {40, 136}, {120, 136}, 9, c);
    return engine::Sprite::FromSurface(s, 100.f, PlayArt::kIconRecall);
}

}  // namespace

std::string PlayArt::BrickName(int index) { return "play/brick" + std::to_string(index); }

int PlayArt::BrickCount() { return Palette::BrickRampSize; }

// Null sprites are left out, so callers get no empty entries, but the list can be shorter than
// BrickCount().
std::vector<std::shared_ptr<engine::Sprite>> PlayArt::BrickSprites() {
    Register();
    std::vector<std::shared_ptr<engine::Sprite>> out;
    out.reserve(BrickCount());
    for (int i = 0; i < BrickCount(); ++i)
        if (auto s = engine::Assets::Sprite(BrickName(i))) out.push_back(std::move(s));
    return out;
}

void PlayArt::Register() {
    // The shadow's name stands for the whole set, so nothing else may register it beforehand.
    if (engine::Assets::HasSprite(kBrickShadow)) return;
    // The bricks are drawn when the play field first asks for them.
    for (int i = 0; i < BrickCount(); ++i) engine::Assets::AddSprite(BrickName(i), [i] { return Brick(i); });
    engine::Assets::AddSprite(kBrickShadow, [] { return BrickShadow(); });
    // The pickup: a glowing ring round a small ball, the ball it gives.
    const int ring = static_cast<int>(PlayLayout::kPickupRadius * 2 * kPpu * 1.3f);
    // The 1.3 makes the picture larger than the pickup itself: 117 pixels, about 0.72 units, round
    // a pickup 0.56 units across.
    engine::Assets::AddSprite(kPickupRing,
                              ProceduralArt::Ring(ring, ring * 0.075f, Palette::Pickup, ring * 0.11f, kPpu, kPickupRing));
    engine::Assets::AddSprite(kPickupCore,
                              ProceduralArt::Circle(static_cast<int>(0.15f * kPpu), Palette::Ball, kPpu, kPickupCore));
    engine::Assets::AddSprite(kAimDot, ProceduralArt::Circle(static_cast<int>(0.17f * kPpu), Palette::AimLine, kPpu,
                                                              kAimDot));
    engine::Assets::AddSprite(kParticle, ProceduralArt::SoftDot(48, Palette::TextPrimary, kPpu, kParticle));
    engine::Assets::AddSprite(kShard, ProceduralArt::RoundedRect(28, 28, 6, Palette::TextPrimary, {}, kPpu, kShard));
    engine::Assets::AddSprite(kIconRecall, RecallIcon());
    engine::Assets::AddSprite(kBar, ProceduralArt::RoundedRect(16, 16, 2, Palette::TextPrimary, {}, kPpu, kBar));
}

}  // namespace game
