#include "game/content/IconArt.h"

#include <cmath>
#include <vector>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"

namespace game {

namespace {

using engine::ProceduralArt;
using engine::Vec2;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr int kSize = 160;  // pixels; about 100 canvas units at the largest window we ship

}  // namespace

std::shared_ptr<engine::Sprite> IconArt::Chevrons() {
    const int w = kSize, h = kSize * 2;
    SDL_Surface* s = ProceduralArt::NewSurface(w, h);
    if (!s) return nullptr;
    const float r = w * 0.07f;
    for (int i = 0; i < 3; ++i) {
        // Lower chevrons are fainter, so the column reads as moving up.
        const float y = h * (0.22f + 0.28f * static_cast<float>(i));
        const engine::Color c{1, 1, 1, 1.f - 0.28f * static_cast<float>(i)};
        ProceduralArt::FillCapsule(s, {w * 0.16f, y + w * 0.3f}, {w * 0.5f, y}, r, c);
        ProceduralArt::FillCapsule(s, {w * 0.5f, y}, {w * 0.84f, y + w * 0.3f}, r, c);
    }
    return engine::Sprite::FromSurface(s, 100.f, "Play/IconChevrons");
}

std::shared_ptr<engine::Sprite> IconArt::Speaker() {
    SDL_Surface* s = ProceduralArt::NewSurface(kSize, kSize);
    if (!s) return nullptr;
    const float k = static_cast<float>(kSize);
    ProceduralArt::FillPolygon(s,
                               {{k * 0.12f, k * 0.38f}, {k * 0.3f, k * 0.38f}, {k * 0.52f, k * 0.18f},
                                {k * 0.52f, k * 0.82f}, {k * 0.3f, k * 0.62f}, {k * 0.12f, k * 0.62f}},
                               kWhite, k * 0.03f);
    // Two sound waves, each an arc of short capsules to the right of the cone.
    for (float radius : {0.2f, 0.34f}) {
        Vec2 prev{};
        for (int i = 0; i <= 12; ++i) {
            const float a = (-50.f + 100.f * static_cast<float>(i) / 12.f) * engine::kDeg2Rad;
            const Vec2 p{k * (0.42f + radius * std::cos(a)), k * (0.5f + radius * std::sin(a))};
            if (i > 0) ProceduralArt::FillCapsule(s, prev, p, k * 0.035f, kWhite);
            prev = p;
        }
    }
    return engine::Sprite::FromSurface(s, 100.f, "Play/IconSpeaker");
}

std::shared_ptr<engine::Sprite> IconArt::Note() {
    SDL_Surface* s = ProceduralArt::NewSurface(kSize, kSize);
    if (!s) return nullptr;
    const float k = static_cast<float>(kSize);
    ProceduralArt::FillCircle(s, k * 0.3f, k * 0.74f, k * 0.13f, kWhite);
    ProceduralArt::FillCircle(s, k * 0.7f, k * 0.64f, k * 0.13f, kWhite);
    ProceduralArt::FillCapsule(s, {k * 0.41f, k * 0.72f}, {k * 0.41f, k * 0.22f}, k * 0.04f, kWhite);
    ProceduralArt::FillCapsule(s, {k * 0.81f, k * 0.62f}, {k * 0.81f, k * 0.12f}, k * 0.04f, kWhite);
    ProceduralArt::FillPolygon(s, {{k * 0.37f, k * 0.2f}, {k * 0.85f, k * 0.08f}, {k * 0.85f, k * 0.22f},
                                   {k * 0.37f, k * 0.34f}},
                               kWhite, k * 0.02f);
    return engine::Sprite::FromSurface(s, 100.f, "Play/IconNote");
}

}  // namespace game
