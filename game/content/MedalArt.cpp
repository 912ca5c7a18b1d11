/*
 * Draws the three ranking medals pixel by pixel and keeps them for the life of the program. A
 * request is clamped to a place, looked up in a static array, and drawn only if its slot is still
 * empty, so all callers share one sprite per place. Every measure is a fraction of the square's
 * side.
 */
#include "game/content/MedalArt.h"

#include <algorithm>
#include <array>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/Palette.h"

namespace game {

namespace {

using engine::ProceduralArt;
constexpr int kSize = 128;

engine::Color Darker(engine::Color c, float t) { return engine::Color::Lerp(c, {0, 0, 0, 1}, t); }
engine::Color Lighter(engine::Color c, float t) { return engine::Color::Lerp(c, {1, 1, 1, 1}, t); }

std::shared_ptr<engine::Sprite> Draw(int place) {
    static constexpr engine::Color kMetal[3] = {Palette::MedalGold, Palette::MedalSilver, Palette::MedalBronze};
    const engine::Color metal = kMetal[place - 1];
    SDL_Surface* s = ProceduralArt::NewSurface(kSize, kSize);
    if (!s) return nullptr;
    const float k = kSize;
    // Two ribbon tails behind the disc.
    ProceduralArt::FillPolygon(s, {{k * 0.22f, 0}, {k * 0.44f, 0}, {k * 0.6f, k * 0.5f}, {k * 0.38f, k * 0.5f}},
                               Palette::MedalRibbon);
    // Drawn second, so this tail crosses over the first. Both end at half height, inside the disc,
    // which must be painted after them to hide the cut ends.
    ProceduralArt::FillPolygon(s, {{k * 0.56f, 0}, {k * 0.78f, 0}, {k * 0.62f, k * 0.5f}, {k * 0.4f, k * 0.5f}},
                               Palette::MedalRibbonDark);
    // The disc: a darker rim, the face, a lighter inner ring.
    ProceduralArt::FillCircle(s, k * 0.5f, k * 0.62f, k * 0.36f, Darker(metal, 0.25f));
    ProceduralArt::FillCircle(s, k * 0.5f, k * 0.62f, k * 0.31f, metal);
    ProceduralArt::FillRing(s, k * 0.5f, k * 0.62f, k * 0.24f, k * 0.03f, Lighter(metal, 0.45f));
    // The place as pips: one, two or three dots in a row, dark on the metal.
    const engine::Color pip = Darker(metal, 0.55f);
    const float r = k * 0.055f, gap = k * 0.14f;
    for (int i = 0; i < place; ++i) {
        // Centres the row for any count: place 2 gives x = 55.04 and 72.96, place 3 gives 46.08,
        // 64 and 81.92.
        const float x = k * 0.5f + (static_cast<float>(i) - (place - 1) * 0.5f) * gap;
        ProceduralArt::FillCircle(s, x, k * 0.62f, r, pip);
    }
    return engine::Sprite::FromSurface(s, 100.f, "ranking/medal" + std::to_string(place));
}

}  // namespace

std::shared_ptr<engine::Sprite> MedalArt::Medal(int place) {
    static std::array<std::shared_ptr<engine::Sprite>, 3> medals;
    place = std::clamp(place, 1, 3);
    auto& m = medals[static_cast<std::size_t>(place - 1)];
    // A failed draw leaves the slot null, so the next call tries again.
    if (!m) m = Draw(place);
    return m;
}

}  // namespace game
