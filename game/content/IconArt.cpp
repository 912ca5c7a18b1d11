/*
 * Paints small pictures in code and hands each back as a named sprite. Every picture follows the
 * same path: a new surface, shapes placed as fractions of its side with y growing downward, then
 * Sprite::FromSurface. A surface that can't be made gives a null sprite, so callers have to expect
 * one. The profile icons add a step: ProfileIcon lays down a coloured disc and a rim, and
 * DrawSymbol puts the chosen mark on top, using the disc's own colour for details that should look
 * cut out. Within a picture the order of calls matters, since later shapes cover earlier ones.
 */
#include "game/content/IconArt.h"

#include <cmath>
#include <vector>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/ItemIcons.h"
#include "game/content/Palette.h"

namespace game {

namespace {

using engine::ProceduralArt;
using engine::Vec2;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr int kSize = 160;  // pixels; about 100 canvas units at the largest window we ship

}  // namespace

// The surface is twice as tall as it is wide, 160 × 320, to hold the column. The peaks fall at y =
// 70.4, 160 and 249.6, and the arms drop 48 pixels from each, so the lowest ones end at 297.6,
// still inside once the stroke's thickness is added.
std::shared_ptr<engine::Sprite> IconArt::Chevrons() {
    const int w = kSize, h = kSize * 2;
    SDL_Surface* s = ProceduralArt::NewSurface(w, h);
    if (!s) return nullptr;
    const float r = w * 0.07f;
    for (int i = 0; i < 3; ++i) {
        // Lower chevrons are fainter, so the column reads as moving up.
        const float y = h * (0.22f + 0.28f * static_cast<float>(i));
        // Opacity steps through 1, 0.72 and 0.44. A fourth chevron would get 0.16 and a fifth
        // would go below zero, so the step has to shrink if the loop grows.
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
    // The outline runs round the small box at the back and the flaring cone as one shape, mirrored
    // about y = 0.5k.
    ProceduralArt::FillPolygon(s,
                               {{k * 0.12f, k * 0.38f}, {k * 0.3f, k * 0.38f}, {k * 0.52f, k * 0.18f},
                                {k * 0.52f, k * 0.82f}, {k * 0.3f, k * 0.62f}, {k * 0.12f, k * 0.62f}},
                               kWhite, k * 0.03f);
    // Two sound waves, each an arc of short capsules to the right of the cone.
    for (float radius : {0.2f, 0.34f}) {
        // Starts afresh for each radius, so the second wave is not joined to the end of the first.
        Vec2 prev{};
        for (int i = 0; i <= 12; ++i) {
            // Thirteen points sweep from -50° through 0° at i = 6 to +50°, which is symmetric
            // about the speaker's axis.
            const float a = (-50.f + 100.f * static_cast<float>(i) / 12.f) * engine::kDeg2Rad;
            const Vec2 p{k * (0.42f + radius * std::cos(a)), k * (0.5f + radius * std::sin(a))};
            // The first point only fills prev; without the test a stroke would run in from the
            // surface's corner at (0, 0).
            if (i > 0) ProceduralArt::FillCapsule(s, prev, p, k * 0.035f, kWhite);
            prev = p;
        }
    }
    return engine::Sprite::FromSurface(s, 100.f, "Play/IconSpeaker");
}

// The right head, stem and beam end sit higher than the left ones, which gives the slant. The beam
// spans 0.37k to 0.85k, exactly the outer edges of the stems (0.41k - 0.04k and 0.81k + 0.04k), so
// moving a stem means moving the beam's corners too.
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

std::shared_ptr<engine::Sprite> IconArt::Pencil() {
    SDL_Surface* s = ProceduralArt::NewSurface(kSize, kSize);
    if (!s) return nullptr;
    const float k = static_cast<float>(kSize);
    // The body from the upper right down to the tip at the lower left.
    ProceduralArt::FillCapsule(s, {k * 0.74f, k * 0.26f}, {k * 0.36f, k * 0.64f}, k * 0.1f, kWhite);
    // The tip continues the body's axis, on which x + y = k: the base's midpoint (0.34k, 0.66k)
    // and the point (0.17k, 0.83k) both lie on it. The base is about 0.198k wide, close to the
    // body's 0.2k, so the two join without a step.
    ProceduralArt::FillPolygon(s, {{k * 0.27f, k * 0.59f}, {k * 0.41f, k * 0.73f}, {k * 0.17f, k * 0.83f}}, kWhite,
                               k * 0.015f);
    return engine::Sprite::FromSurface(s, 100.f, "ui/icon_pencil");
}

namespace {

// Points of a star centred at (cx, cy), `points` tips, first tip straight up (y down).
std::vector<Vec2> Star(float cx, float cy, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so the step is half the angle between tips. With 5 points it
        // is 36°: i = 0 is a tip at -90°, i = 1 a notch at -54°.
        const float a = -engine::kPi / 2 + i * engine::kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return v;
}

// The white mark of each icon, drawn into the middle of a k × k surface.
void DrawSymbol(SDL_Surface* s, IconSymbol symbol, float k, engine::Color ink) {
    // The mark is painted in w, and details that should look like holes are painted over it in
    // ink. That works because ProfileIcon has already filled the disc with the same ink; another
    // background would show them as patches.
    const engine::Color w = Palette::ProfileIconMark;
    const float c = k * 0.5f;
    // There is no default case: a symbol without a branch here leaves the disc bare.
    switch (symbol) {
        case IconSymbol::Ball:
            // The ball sits right of centre to leave room for its speed lines. Its left edge is at
            // 0.36k, where the lines end.
            ProceduralArt::FillCircle(s, c + k * 0.06f, c, k * 0.2f, w);
            for (int i = 0; i < 3; ++i) {
                const float y = c - k * 0.1f + k * 0.1f * i;
                // The middle line starts at 0.2k and the outer two at 0.24k, so the middle one is
                // longest.
                ProceduralArt::FillCapsule(s, {k * 0.2f + k * 0.04f * (i == 1 ? 0 : 1), y}, {k * 0.36f, y}, k * 0.025f,
                                           w);
            }
            break;
        case IconSymbol::Star:
            // Lowered by 0.02k because a five-pointed star reaches 0.3k above its centre but only
            // about 0.24k below it.
            ProceduralArt::FillPolygon(s, Star(c, c + k * 0.02f, k * 0.3f, k * 0.13f, 5), w, k * 0.02f);
            break;
        case IconSymbol::Heart:
            // Two overlapping discs make the lobes; the triangle's top corners, at 0.235k from the
            // centre line, stay just inside their outer edges at 0.24k.
            ProceduralArt::FillCircle(s, c - k * 0.11f, c - k * 0.06f, k * 0.13f, w);
            ProceduralArt::FillCircle(s, c + k * 0.11f, c - k * 0.06f, k * 0.13f, w);
            ProceduralArt::FillPolygon(s, {{c - k * 0.235f, c - k * 0.02f}, {c + k * 0.235f, c - k * 0.02f},
                                           {c, c + k * 0.26f}},
                                       w, k * 0.02f);
            break;
        case IconSymbol::Bolt:
            // The lower half is nearly the upper half turned by 180°, which keeps the bolt
            // balanced around the centre.
            ProceduralArt::FillPolygon(s, {{c + k * 0.06f, c - k * 0.3f}, {c - k * 0.16f, c + k * 0.04f},
                                           {c - k * 0.01f, c + k * 0.04f}, {c - k * 0.07f, c + k * 0.3f},
                                           {c + k * 0.16f, c - k * 0.05f}, {c + k * 0.01f, c - k * 0.05f}},
                                       w, k * 0.015f);
            break;
        case IconSymbol::Crown:
            ProceduralArt::FillPolygon(s, {{c - k * 0.26f, c + k * 0.16f}, {c - k * 0.28f, c - k * 0.16f},
                                           {c - k * 0.12f, c - k * 0.02f}, {c, c - k * 0.24f},
                                           {c + k * 0.12f, c - k * 0.02f}, {c + k * 0.28f, c - k * 0.16f},
                                           {c + k * 0.26f, c + k * 0.16f}},
                                       w, k * 0.02f);
            // The band starts 0.03k under the crown's lower corners, leaving a strip of ink
            // between them.
            ProceduralArt::FillRoundedRect(s, c - k * 0.26f, c + k * 0.19f, k * 0.52f, k * 0.07f, k * 0.02f, w);
            break;
        case IconSymbol::Flame:
            ProceduralArt::FillCircle(s, c, c + k * 0.1f, k * 0.17f, w);
            ProceduralArt::FillPolygon(s, {{c - k * 0.165f, c + k * 0.07f}, {c - k * 0.02f, c - k * 0.32f},
                                           {c + k * 0.05f, c - k * 0.12f}, {c + k * 0.12f, c - k * 0.2f},
                                           {c + k * 0.165f, c + k * 0.07f}},
                                       w, k * 0.02f);
            // Has to come after both white shapes, as it cuts the inner flame out of them.
            ProceduralArt::FillCircle(s, c, c + k * 0.13f, k * 0.07f, ink);
            break;
        case IconSymbol::Moon:
            ProceduralArt::FillCircle(s, c, c, k * 0.27f, w);
            // Covers the upper right of the disc and leaves a crescent. It spills past the white
            // edge, unseen against the same ink, and reaches at most about 0.38k from the centre,
            // short of the rim at 0.44k.
            ProceduralArt::FillCircle(s, c + k * 0.13f, c - k * 0.09f, k * 0.22f, ink);
            break;
        case IconSymbol::Leaf:
            ProceduralArt::FillPolygon(s, {{c - k * 0.24f, c + k * 0.24f}, {c - k * 0.2f, c - k * 0.08f},
                                           {c, c - k * 0.22f}, {c + k * 0.26f, c - k * 0.26f},
                                           {c + k * 0.2f, c}, {c + k * 0.06f, c + k * 0.2f}},
                                       w, k * 0.04f);
            // The vein follows the leaf's diagonal from near the stem corner and stops before the
            // far tip.
            ProceduralArt::FillCapsule(s, {c - k * 0.2f, c + k * 0.2f}, {c + k * 0.12f, c - k * 0.12f}, k * 0.018f,
                                       ink);
            break;
        case IconSymbol::Diamond:
            ProceduralArt::FillPolygon(s, {{c - k * 0.28f, c - k * 0.08f}, {c - k * 0.14f, c - k * 0.24f},
                                           {c + k * 0.14f, c - k * 0.24f}, {c + k * 0.28f, c - k * 0.08f},
                                           {c, c + k * 0.28f}},
                                       w, k * 0.015f);
            // Marks the widest level of the stone and stops 0.02k short of each side corner, so
            // the outline stays whole.
            ProceduralArt::FillCapsule(s, {c - k * 0.26f, c - k * 0.08f}, {c + k * 0.26f, c - k * 0.08f}, k * 0.014f,
                                       ink);
            break;
        case IconSymbol::Rocket:
            // Reuses the item drawing in a centred box: 0.2k margin, 0.6k side, 0.2k margin. Ink
            // is passed as the accent, so nose and fins take the disc's colour, while the flame
            // keeps its own fixed one.
            ItemIcons::Draw(s, ItemIcon::Rocket, k * 0.2f, k * 0.2f, k * 0.6f, w, ink);
            break;
        case IconSymbol::Note:
            ProceduralArt::FillCircle(s, c - k * 0.12f, c + k * 0.17f, k * 0.08f, w);
            ProceduralArt::FillCircle(s, c + k * 0.14f, c + k * 0.11f, k * 0.08f, w);
            // As in IconArt::Note, the stems' outer edges (-0.075k and +0.235k) match the beam's
            // ends.
            ProceduralArt::FillCapsule(s, {c - k * 0.05f, c + k * 0.16f}, {c - k * 0.05f, c - k * 0.2f}, k * 0.025f, w);
            ProceduralArt::FillCapsule(s, {c + k * 0.21f, c + k * 0.1f}, {c + k * 0.21f, c - k * 0.26f}, k * 0.025f, w);
            ProceduralArt::FillPolygon(s, {{c - k * 0.075f, c - k * 0.22f}, {c + k * 0.235f, c - k * 0.28f},
                                           {c + k * 0.235f, c - k * 0.18f}, {c - k * 0.075f, c - k * 0.12f}},
                                       w, k * 0.01f);
            break;
        case IconSymbol::Planet:
            ProceduralArt::FillCircle(s, c, c, k * 0.17f, w);
            ProceduralArt::FillCapsule(s, {c - k * 0.32f, c + k * 0.1f}, {c + k * 0.32f, c - k * 0.1f}, k * 0.035f, w);
            // A thinner ink line on the same path splits the white band into two edges, and is
            // what shows the ring where it crosses the white planet.
            ProceduralArt::FillCapsule(s, {c - k * 0.32f, c + k * 0.1f}, {c + k * 0.32f, c - k * 0.1f}, k * 0.012f,
                                       ink);
            break;
        case IconSymbol::Cat:
            ProceduralArt::FillCircle(s, c, c + k * 0.04f, k * 0.22f, w);
            ProceduralArt::FillPolygon(s, {{c - k * 0.22f, c - k * 0.02f}, {c - k * 0.2f, c - k * 0.28f},
                                           {c - k * 0.04f, c - k * 0.14f}},
                                       w, k * 0.02f);
            ProceduralArt::FillPolygon(s, {{c + k * 0.22f, c - k * 0.02f}, {c + k * 0.2f, c - k * 0.28f},
                                           {c + k * 0.04f, c - k * 0.14f}},
                                       w, k * 0.02f);
            // Eyes and nose come last, over the finished head.
            ProceduralArt::FillCircle(s, c - k * 0.08f, c + k * 0.02f, k * 0.035f, ink);
            ProceduralArt::FillCircle(s, c + k * 0.08f, c + k * 0.02f, k * 0.035f, ink);
            ProceduralArt::FillCircle(s, c, c + k * 0.11f, k * 0.025f, ink);
            break;
        case IconSymbol::Ghost:
            ProceduralArt::FillCircle(s, c, c - k * 0.06f, k * 0.2f, w);
            ProceduralArt::FillRoundedRect(s, c - k * 0.2f, c - k * 0.06f, k * 0.4f, k * 0.26f, 0, w);
            // Three discs of radius 0.067k, 0.133k apart, form the wavy hem. Together they span
            // 0.4k, the width of the body.
            for (int i = 0; i < 3; ++i)
                ProceduralArt::FillCircle(s, c - k * 0.133f + k * 0.133f * i, c + k * 0.2f, k * 0.067f, w);
            ProceduralArt::FillCircle(s, c - k * 0.07f, c - k * 0.06f, k * 0.04f, ink);
            ProceduralArt::FillCircle(s, c + k * 0.07f, c - k * 0.06f, k * 0.04f, ink);
            break;
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> IconArt::ProfileIcon(IconSymbol symbol, engine::Color ink, const std::string& name) {
    const int size = 200;
    SDL_Surface* s = ProceduralArt::NewSurface(size, size, ink);
    if (!s) return nullptr;
    const float k = static_cast<float>(size);
    // At 200 pixels the disc's radius is 96, which leaves 4 pixels clear on each side for a smooth
    // edge.
    ProceduralArt::FillCircle(s, k * 0.5f, k * 0.5f, k * 0.48f, ink);
    ProceduralArt::FillRing(s, k * 0.5f, k * 0.5f, k * 0.44f, k * 0.025f, Palette::ProfileIconRim);
    // Drawn after the disc, which would otherwise hide it.
    DrawSymbol(s, symbol, k, ink);
    return engine::Sprite::FromSurface(s, 100.f, name);
}

}  // namespace game
