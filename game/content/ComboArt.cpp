/*
 * Draws a combo number as polylines in a unit-height glyph box and turns the result into a sprite.
 * Picture lays the cross and the digits side by side, sizes a surface with room for the rim and
 * the drop, then strokes the same glyphs four times, back to front, with different widths, offsets
 * and colours. WorldHeight sets the scale of the finished sprite, so the pixel height stays the
 * same for each combo and only the pixels per unit change.
 */
#include "game/content/ComboArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/Palette.h"

namespace game {

namespace {

using engine::Vec2;
using Stroke = std::vector<Vec2>;  // a polyline in glyph units: height 1, y down
using Glyph = std::vector<Stroke>;

constexpr float kDigitWidth = 0.62f;
constexpr float kCrossWidth = 0.5f;
constexpr float kGap = 0.07f;
constexpr float kStroke = 0.15f;  // stroke width, glyph units
constexpr float kRim = 0.055f;    // dark rim around every stroke
constexpr int kPixelHeight = 220; // glyph height in pixels; crisp up to a 1080 × 1920 window

// Angles in degrees with y down: 0 right, 90 down, 180 left, 270 up.
Stroke Arc(float cx, float cy, float rx, float ry, float from, float to, int n = 20) {
    Stroke s;
    for (int i = 0; i <= n; ++i) {
        float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(n)) * engine::kDeg2Rad;
        // Gives n + 1 points, both ends included. Angles may pass 360 so that a sweep keeps its
        // direction: 190 to 380 runs clockwise on screen over the top and ends at 20 degrees.
        s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return s;
}

Stroke Join(Stroke a, const Stroke& b) {
    // No point is added between the two, but DrawStrokes links neighbouring points, so the end of
    // a and the start of b get a straight segment. The slant of the 2 comes from this.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Glyph Rotated(const Glyph& g) {
    Glyph out = g;
    // A half turn inside the digit box: the 6's bowl centre at (0.31, 0.68) becomes (0.31, 0.32),
    // which makes the 9.
    for (auto& s : out)
        for (auto& p : s) p = {kDigitWidth - p.x, 1 - p.y};
    return out;
}

Glyph Digit(int d) {
    switch (d) {
        case 0: return {Arc(0.31f, 0.5f, 0.24f, 0.43f, 0, 360, 36)};
        case 1: return {{{0.13f, 0.22f}, {0.36f, 0.07f}, {0.36f, 0.93f}}};
        case 2:
            return {Join(Arc(0.31f, 0.3f, 0.23f, 0.23f, 190, 380),
                         Stroke{{0.08f, 0.93f}, {0.56f, 0.93f}})};
        case 3:
            return {Arc(0.3f, 0.28f, 0.21f, 0.21f, 200, 450), Arc(0.3f, 0.71f, 0.25f, 0.22f, 270, 520)};
        case 4: return {{{0.47f, 0.93f}, {0.47f, 0.07f}, {0.06f, 0.66f}, {0.6f, 0.66f}}};
        case 5:
            return {Join(Stroke{{0.54f, 0.07f}, {0.15f, 0.07f}, {0.12f, 0.47f}},
                         Arc(0.31f, 0.66f, 0.25f, 0.27f, 228, 515))};
        case 6:
            // The tail sweeps down to 180 degrees and ends at (0.07, 0.68), since 0.56 - 0.49 =
            // 0.07. That is the bowl's left edge, 0.31 - 0.24, so the two strokes meet smoothly.
            return {Arc(0.31f, 0.68f, 0.24f, 0.25f, 0, 360, 30),
                    Arc(0.56f, 0.68f, 0.49f, 0.61f, 243, 180, 14)};
        case 7: return {{{0.06f, 0.07f}, {0.57f, 0.07f}, {0.23f, 0.93f}}};
        case 8:
            return {Arc(0.31f, 0.28f, 0.19f, 0.21f, 0, 360, 30), Arc(0.31f, 0.71f, 0.24f, 0.22f, 0, 360, 30)};
        case 9: return Rotated(Digit(6));
    }
    return {};
}

Glyph Cross() { return {{{0.05f, 0.42f}, {0.45f, 0.93f}}, {{0.45f, 0.42f}, {0.05f, 0.93f}}}; }

struct Placed {
    Glyph glyph;
    float x;
};

void DrawStrokes(SDL_Surface* s, const std::vector<Placed>& glyphs, float scale, Vec2 origin, float radius,
                 engine::Color c) {
    for (const Placed& g : glyphs)
        for (const Stroke& st : g.glyph) {
            if (st.size() == 1) {
                Vec2 p{origin.x + (g.x + st[0].x) * scale, origin.y + st[0].y * scale};
                engine::ProceduralArt::FillCircle(s, p.x, p.y, radius, c);
            }
            for (size_t i = 1; i < st.size(); ++i) {
                Vec2 a{origin.x + (g.x + st[i - 1].x) * scale, origin.y + st[i - 1].y * scale};
                Vec2 b{origin.x + (g.x + st[i].x) * scale, origin.y + st[i].y * scale};
                engine::ProceduralArt::FillCapsule(s, a, b, radius, c);
            }
        }
}

}  // namespace

float ComboArt::WorldHeight(int combo) {
    combo = std::clamp(combo, 1, 10);
    // Runs from 0.55 for x1 to 0.865 for x10.
    return 0.55f + 0.035f * static_cast<float>(combo - 1);
}

std::shared_ptr<engine::Sprite> ComboArt::Picture(int combo) {
    combo = std::clamp(combo, 1, 10);
    std::vector<Placed> glyphs;
    float x = 0;
    glyphs.push_back({Cross(), x});
    x += kCrossWidth + kGap;
    const std::string digits = std::to_string(combo);
    for (char ch : digits) {
        glyphs.push_back({Digit(ch - '0'), x});
        x += kDigitWidth + kGap;
    }
    // Takes off the gap added after the last digit. For x10 the width is 0.5 + 0.07 + 0.62 + 0.07
    // + 0.62 = 1.88.
    const float width = x - kGap;

    const float scale = static_cast<float>(kPixelHeight);
    // With these constants the pad is 28.6 + 10 = 38.6 pixels. The drop needs the most room: it
    // sits 7.7 lower with a radius of 30.6, reaching 38.3.
    const float pad = (kStroke * 0.5f + kRim) * scale + 10;  // rim and drop fit inside
    const int w = static_cast<int>(std::ceil(width * scale + pad * 2));
    const int h = static_cast<int>(std::ceil(scale + pad * 2));
    SDL_Surface* s = engine::ProceduralArt::NewSurface(w, h);
    if (!s) return nullptr;
    const Vec2 origin{pad, pad};
    const float core = kStroke * 0.5f * scale;
    const float rim = core + kRim * scale;

    // A soft drop below, the dark rim, the colour, and a lighter core for depth.
    DrawStrokes(s, glyphs, scale, {origin.x, origin.y + scale * 0.035f}, rim + 2, Palette::Shadow);
    DrawStrokes(s, glyphs, scale, origin, rim, Palette::ComboRim);
    // The clamp above keeps this index within 0 to 9.
    const engine::Color fill = Palette::ComboRamp[combo - 1];
    DrawStrokes(s, glyphs, scale, origin, core, fill);
    DrawStrokes(s, glyphs, scale, {origin.x - core * 0.18f, origin.y - core * 0.22f}, core * 0.42f,
                engine::Color::Lerp(fill, Palette::TextPrimary, 0.55f).WithAlpha(0.55f));

    // Pixels per world unit so that the glyph box is WorldHeight tall.
    const float ppu = scale / WorldHeight(combo);
    // Only the glyph box is WorldHeight tall; the padding adds to the sprite's full size. For x1,
    // 220 / 0.55 gives 400 pixels per unit. The name uses the clamped number, so 15 yields
    // "Play/Combo10".
    return engine::Sprite::FromSurface(s, ppu, "Play/Combo" + std::to_string(combo));
}

}  // namespace game
