/*
 * Paints the item icons from shapes laid out on a unit square, so one set of numbers serves any
 * position and size. Draw adds to a surface the caller already has, which lets an icon be part of
 * a larger picture; Sprite makes a surface of its own and has Draw fill it. Shades are derived
 * from the colour passed in, and parts are painted back to front, so reordering the calls changes
 * the picture.
 */
#include "game/content/ItemIcons.h"

#include <initializer_list>
#include <vector>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"

namespace game {
namespace {

using engine::ProceduralArt;
using engine::Vec2;

// Puts back the alpha of a after blending, so shading changes the tint but not the opacity.
// Darkening a channel of 0.8 by 0.25 gives 0.6.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
    engine::Color c = engine::Color::Lerp(a, b, t);
    c.a = a.a;
    return c;
}
engine::Color Lighter(engine::Color c, float t) { return Mix(c, engine::Color{1, 1, 1, 1}, t); }
engine::Color Darker(engine::Color c, float t) { return Mix(c, engine::Color{0, 0, 0, 1}, t); }
// Signed distance to a circle: negative inside, zero on the edge, positive outside. Taking the max
// of two distances keeps their overlap, and negating one keeps its outside.
float SdCircle(Vec2 p, Vec2 c, float r) { return (p - c).Length() - r; }

}  // namespace

void ItemIcons::Draw(SDL_Surface* s, ItemIcon icon, float ox, float oy, float S, engine::Color color,
                     engine::Color accent) {
    // P maps a unit point, R a unit length.
    const engine::IconSquare sq{ox, oy, S};
    auto P = [&](float x, float y) { return sq.At(x, y); };
    auto R = [&](float r) { return sq.Length(r); };
    auto poly = [&](std::initializer_list<Vec2> unitPts) { return sq.Polygon(unitPts); };
    switch (icon) {
    // The braces are needed: the cases initialise locals, and a switch may not jump past an
    // initialisation within one scope.
    case ItemIcon::Coin: {
        Vec2 c = P(0.5f, 0.5f);
        ProceduralArt::FillCircle(s, c.x, c.y, R(0.44f), Darker(color, 0.22f));
        // Smaller than the dark disc below it, so a rim of 0.07 of the side stays visible.
        ProceduralArt::FillCircle(s, c.x, c.y, R(0.37f), color);
        ProceduralArt::FillRing(s, c.x, c.y, R(0.305f), R(0.025f), Darker(color, 0.14f));
        ProceduralArt::FillPolygon(s, ProceduralArt::Star(P(0.5f, 0.52f), R(0.2f), R(0.085f), 5), Darker(color, 0.18f),
                                   R(0.01f));
        // A crescent of light on the upper left.
        Vec2 shifted = P(0.56f, 0.56f);
        ProceduralArt::FillSdf(s, engine::Color{1, 1, 1, 0.35f}, [&](Vec2 p) {
            // Inside the face but outside the same circle moved 0.06 right and down. Unit point
            // (0.25, 0.25) gives max(-0.016, -0.068), so it is lit; the centre gives a positive
            // value and is not.
            return std::max(SdCircle(p, c, R(0.37f)), -SdCircle(p, shifted, R(0.37f)));
        });
        break;
    }
    case ItemIcon::Gem: {
        auto outline = poly({{0.3f, 0.2f}, {0.7f, 0.2f}, {0.9f, 0.42f}, {0.5f, 0.86f}, {0.1f, 0.42f}});
        // The whole stone in the plain colour first. The facets below cover all but the middle
        // lower triangle, which keeps this colour.
        ProceduralArt::FillPolygon(s, outline, color, R(0.012f));
        ProceduralArt::FillPolygon(s, poly({{0.3f, 0.2f}, {0.7f, 0.2f}, {0.9f, 0.42f}, {0.1f, 0.42f}}),
                                   Lighter(color, 0.3f));
        ProceduralArt::FillPolygon(s, poly({{0.4f, 0.2f}, {0.6f, 0.2f}, {0.67f, 0.42f}, {0.33f, 0.42f}}),
                                   Lighter(color, 0.55f));
        ProceduralArt::FillPolygon(s, poly({{0.1f, 0.42f}, {0.33f, 0.42f}, {0.5f, 0.86f}}), Darker(color, 0.12f));
        ProceduralArt::FillPolygon(s, poly({{0.67f, 0.42f}, {0.9f, 0.42f}, {0.5f, 0.86f}}), Darker(color, 0.25f));
        ProceduralArt::FillPolygon(s, ProceduralArt::Star(P(0.36f, 0.3f), R(0.07f), R(0.02f), 4),
                                   engine::Color{1, 1, 1, 0.9f});
        break;
    }
    case ItemIcon::Rocket: {
        // The body is a lens (two overlapping circles) cut flat at the bottom.
        Vec2 lc = P(0.28f, 0.55f), rc = P(0.72f, 0.55f);
        // The circles overlap from x = 0.32 to 0.68 at y = 0.55 and would meet in points near y =
        // 0.22 and 0.88; the cut at 0.74 removes the lower one.
        float lr = R(0.4f), bottom = P(0, 0.74f).y, noseEnd = P(0, 0.37f).y;
        auto body = [&](Vec2 p) {
            return std::max(std::max(SdCircle(p, lc, lr), SdCircle(p, rc, lr)), p.y - bottom);
        };
        engine::Color flame{1.f, 0.78f, 0.25f, 1.f};
        // Flame and fins go before the body, which hides their inner ends.
        ProceduralArt::FillPolygon(s, poly({{0.42f, 0.72f}, {0.58f, 0.72f}, {0.5f, 0.93f}}), flame, R(0.03f));
        ProceduralArt::FillPolygon(s, poly({{0.46f, 0.74f}, {0.54f, 0.74f}, {0.5f, 0.86f}}), Lighter(flame, 0.6f),
                                   R(0.015f));
        ProceduralArt::FillPolygon(s, poly({{0.38f, 0.56f}, {0.2f, 0.8f}, {0.39f, 0.74f}}), accent, R(0.02f));
        ProceduralArt::FillPolygon(s, poly({{0.62f, 0.56f}, {0.8f, 0.8f}, {0.61f, 0.74f}}), accent, R(0.02f));
        ProceduralArt::FillSdf(s, color, body);
        // The same body shape limited to y above 0.37, so the nose follows the hull's outline
        // exactly.
        ProceduralArt::FillSdf(s, accent, [&](Vec2 p) { return std::max(body(p), p.y - noseEnd); });
        Vec2 w = P(0.5f, 0.5f);
        ProceduralArt::FillCircle(s, w.x, w.y, R(0.075f), Darker(accent, 0.2f));
        ProceduralArt::FillCircle(s, w.x, w.y, R(0.05f), Darker(color, 0.55f));
        ProceduralArt::FillCircle(s, w.x - R(0.017f), w.y - R(0.017f), R(0.016f), engine::Color{1, 1, 1, 0.85f});
        ProceduralArt::FillRoundedRect(s, P(0.43f, 0.735f).x, P(0.43f, 0.735f).y, R(0.14f), R(0.035f), R(0.012f),
                        Darker(color, 0.45f));
        // A touch of shade down the right side gives the body some roundness.
        ProceduralArt::FillSdf(s, engine::Color{0, 0, 0, 0.12f}, [&](Vec2 p) {
            // Limits the shade to the hull below the nose and right of x = 0.53. Coming last, it
            // also darkens that side of the window.
            return std::max(std::max(body(p), -(p.y - noseEnd)), -(p.x - P(0.53f, 0).x));
        });
        break;
    }
    }
}

// Returns null if no surface can be made. The accent changes only the rocket; the coin and gem
// ignore it.
std::shared_ptr<engine::Sprite> ItemIcons::Sprite(ItemIcon icon, int size, engine::Color color, engine::Color accent,
                                                  float ppu, const std::string& name) {
    SDL_Surface* s = ProceduralArt::NewSurface(size, size, color);
    if (!s) return nullptr;
    Draw(s, icon, 0, 0, static_cast<float>(size), color, accent);
    return engine::Sprite::FromSurface(s, ppu, name);
}

}  // namespace game
