/*
 * Paints small flag pictures from a table that maps a code to a drawing function. Make creates a
 * surface, lets the design paint on it through a Painter, rounds the corners and wraps it as a
 * sprite. Codes and All both walk the table from Designs, so they share its sorted order, and All
 * adds a neutral default picture at the end. The table, the codes and the sprites are built on
 * first use and kept for the life of the program.
 */
#include "game/content/FlagArt.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/Palette.h"

namespace game {

namespace {

using engine::Color;
using engine::ProceduralArt;
using engine::Vec2;
namespace F = Palette::Flag;

// 3 : 2, drawn for the largest window we ship (rows show them about 72 units wide).
constexpr int kW = 144, kH = 96;
// Float copies of the size, so that fractions of the flag scale without integer division: W / 3
// and H * 5 / 9 keep their decimals.
constexpr float W = kW, H = kH;

// A flag is painted back to front onto a surface of kW × kH pixels.
struct Painter {
    // Borrowed, not owned: a Painter never frees the surface, which Make passes on to the sprite
    // after drawing.
    SDL_Surface* s;

    // Takes two corners in pixels, unlike Circle, Ring, Star, Poly and Line, which take fractions
    // of the flag. That is why the designs multiply by W and H when they call Rect.
    void Rect(float x0, float y0, float x1, float y1, Color c) const {
        ProceduralArt::FillRoundedRect(s, x0, y0, x1 - x0, y1 - y0, 0, c);
    }
    void Fill(Color c) const { Rect(0, 0, W, H, c); }
    // Stripes top to bottom (or left to right). Each stripe is painted from its start to
    // the far edge, over the one before, so that no seam shows between neighbours.
    void Stripes(const std::vector<Color>& colours, const std::vector<float>& weights, bool horizontal) const {
        float total = 0;
        // A missing weight counts as 1, so an empty list gives equal stripes. The loop below must
        // use the same rule, or the stripes would not add up to the total.
        for (std::size_t i = 0; i < colours.size(); ++i) total += i < weights.size() ? weights[i] : 1.f;
        float at = 0;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // With weights 1, 2, 1 the total is 4 and the stripes start at 0, 0.25 and 0.75, which
            // is x = 0, 36 and 108 for upright ones.
            const float from = at / total;
            if (horizontal) Rect(0, from * H, W, H, colours[i]);
            else Rect(from * W, 0, W, H, colours[i]);
            at += i < weights.size() ? weights[i] : 1.f;
        }
    }
    void H3(Color a, Color b, Color c, std::vector<float> w = {}) const { Stripes({a, b, c}, w, true); }
    void V3(Color a, Color b, Color c, std::vector<float> w = {}) const { Stripes({a, b, c}, w, false); }
    // The centre scales with both sides but the radius with the height alone, which keeps the
    // circle round on a 3 : 2 flag. A radius of 0.1 is 9.6 pixels.
    void Circle(float cx, float cy, float r, Color c) const { ProceduralArt::FillCircle(s, cx * W, cy * H, r * H, c); }
    void Ring(float cx, float cy, float r, float t, Color c) const {
        ProceduralArt::FillRing(s, cx * W, cy * H, r * H, t * H, c);
    }
    // A five-pointed star at (cx, cy) in flag fractions, radius in fractions of the height.
    void Star(float cx, float cy, float r, Color c, float turn = 0) const {
        std::vector<Vec2> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the outer radius and 0.4 of it. The
            // first points straight up, as y runs down; turn is in radians and rotates the star
            // clockwise on screen.
            const float a = -engine::kPi / 2 + turn + i * engine::kPi / 5;
            const float rr = (i % 2 == 0 ? r : r * 0.4f) * H;
            pts.push_back({cx * W + std::cos(a) * rr, cy * H + std::sin(a) * rr});
        }
        ProceduralArt::FillPolygon(s, pts, c);
    }
    void Poly(const std::vector<Vec2>& fractions, Color c) const {
        std::vector<Vec2> pts;
        for (Vec2 p : fractions) pts.push_back({p.x * W, p.y * H});
        ProceduralArt::FillPolygon(s, pts, c);
    }
    // The cross of the northern flags: off-centre towards the hoist.
    void NordicCross(Color c, float thickness) const {
        // Both arms take their thickness from the height, so they match: 0.16 gives 15.36 pixels
        // for each. The upright one is centred at x = 51.84.
        const float cx = W * 0.36f, t = thickness * H;
        Rect(cx - t / 2, 0, cx + t / 2, H, c);
        Rect(0, H / 2 - t / 2, W, H / 2 + t / 2, c);
    }
    void Line(Vec2 a, Vec2 b, float thickness, Color c) const {
        // The capsule takes a radius, hence half the thickness. Its round ends reach past a and b
        // by that much.
        ProceduralArt::FillCapsule(s, {a.x * W, a.y * H}, {b.x * W, b.y * H}, thickness * H / 2, c);
    }
};

using Design = std::function<void(const Painter&)>;

const std::map<std::string, Design>& Designs() {
    // The map keeps the codes sorted, and that order is what Codes and All return. The designs
    // capture nothing, so they can be run at any time.
    static const std::map<std::string, Design> designs = {
        {"ar", [](const Painter& p) { p.H3(F::Sky, F::White, F::Sky); p.Circle(0.5f, 0.5f, 0.1f, F::Gold); }},
        {"at", [](const Painter& p) { p.H3(F::Crimson, F::White, F::Crimson); }},
        {"be", [](const Painter& p) { p.V3(F::Black, F::Yellow, F::Red); }},
        {"br", [](const Painter& p) {
             p.Fill(F::Green);
             p.Poly({{0.08f, 0.5f}, {0.5f, 0.1f}, {0.92f, 0.5f}, {0.5f, 0.9f}}, F::Yellow);
             p.Circle(0.5f, 0.5f, 0.24f, F::Navy);
         }},
        {"ca", [](const Painter& p) {
             p.V3(F::Red, F::White, F::Red, {1, 2, 1});
             p.Star(0.5f, 0.46f, 0.26f, F::Red);
             p.Rect(W * 0.485f, H * 0.55f, W * 0.515f, H * 0.8f, F::Red);
         }},
        {"ch", [](const Painter& p) {
             p.Fill(F::Red);
             p.Rect(W * 0.44f, H * 0.2f, W * 0.56f, H * 0.8f, F::White);
             p.Rect(W * 0.32f, H * 0.41f, W * 0.68f, H * 0.59f, F::White);
         }},
        {"cl", [](const Painter& p) {
             p.Stripes({F::White, F::Red}, {}, true);
             p.Rect(0, 0, W / 3, H / 2, F::Blue);
             // The centre of the blue corner, which is a third of the width and half of the
             // height.
             p.Star(1.f / 6, 0.25f, 0.14f, F::White);
         }},
        {"cn", [](const Painter& p) {
             p.Fill(F::Red);
             p.Star(0.17f, 0.27f, 0.17f, F::Yellow);
             p.Star(0.33f, 0.1f, 0.05f, F::Yellow, 0.4f);
             p.Star(0.4f, 0.2f, 0.05f, F::Yellow, 0.8f);
             p.Star(0.4f, 0.35f, 0.05f, F::Yellow);
             p.Star(0.33f, 0.45f, 0.05f, F::Yellow, 0.4f);
         }},
        {"co", [](const Painter& p) { p.H3(F::Yellow, F::Blue, F::Red, {2, 1, 1}); }},
        {"cz", [](const Painter& p) {
             p.Stripes({F::White, F::Red}, {}, true);
             p.Poly({{0, 0}, {0.5f, 0.5f}, {0, 1}}, F::Blue);
         }},
        {"de", [](const Painter& p) { p.H3(F::Black, F::Red, F::Yellow); }},
        {"dk", [](const Painter& p) { p.Fill(F::Crimson); p.NordicCross(F::White, 0.16f); }},
        {"eg", [](const Painter& p) { p.H3(F::Red, F::White, F::Black); p.Circle(0.5f, 0.5f, 0.1f, F::Gold); }},
        {"es", [](const Painter& p) { p.H3(F::Red, F::Yellow, F::Red, {1, 2, 1}); }},
        {"fi", [](const Painter& p) { p.Fill(F::White); p.NordicCross(F::Blue, 0.22f); }},
        {"fr", [](const Painter& p) { p.V3(F::Blue, F::White, F::Red); }},
        {"gb", [](const Painter& p) {
             p.Fill(F::Navy);
             // Order matters here: the white diagonals, the thinner crimson ones on top, then the
             // upright white cross covering their middle, and its crimson core last. What stays
             // visible of each white shape is the border.
             p.Line({0, 0}, {1, 1}, 0.2f, F::White);
             p.Line({0, 1}, {1, 0}, 0.2f, F::White);
             p.Line({0, 0}, {1, 1}, 0.07f, F::Crimson);
             p.Line({0, 1}, {1, 0}, 0.07f, F::Crimson);
             p.Rect(W * 0.42f, 0, W * 0.58f, H, F::White);
             p.Rect(0, H * 0.36f, W, H * 0.64f, F::White);
             p.Rect(W * 0.45f, 0, W * 0.55f, H, F::Crimson);
             p.Rect(0, H * 0.41f, W, H * 0.59f, F::Crimson);
         }},
        {"gr", [](const Painter& p) {
             std::vector<Color> nine;
             for (int i = 0; i < 9; ++i) nine.push_back(i % 2 == 0 ? F::RoyalBlue : F::White);
             p.Stripes(nine, {}, true);
             // Five of the nine stripes high, and square: about 53.3 pixels. The white arms are a
             // fifth of that, exactly one stripe, so they line up with the stripes beside them.
             const float side = H * 5 / 9;
             p.Rect(0, 0, side, side, F::RoyalBlue);
             p.Rect(side * 0.4f, 0, side * 0.6f, side, F::White);
             p.Rect(0, side * 0.4f, side, side * 0.6f, F::White);
         }},
        {"hu", [](const Painter& p) { p.H3(F::Red, F::White, F::Green); }},
        {"id", [](const Painter& p) { p.Stripes({F::Red, F::White}, {}, true); }},
        {"ie", [](const Painter& p) { p.V3(F::Green, F::White, F::Orange); }},
        {"in", [](const Painter& p) {
             p.H3(F::Saffron, F::White, F::Green);
             p.Ring(0.5f, 0.5f, 0.12f, 0.03f, F::Navy);
             p.Circle(0.5f, 0.5f, 0.03f, F::Navy);
         }},
        {"it", [](const Painter& p) { p.V3(F::Green, F::White, F::Red); }},
        {"jp", [](const Painter& p) { p.Fill(F::White); p.Circle(0.5f, 0.5f, 0.3f, F::Crimson); }},
        {"kr", [](const Painter& p) {
             p.Fill(F::White);
             // The red-over-blue circle with its S-shaped divide.
             p.Circle(0.5f, 0.5f, 0.25f, F::Blue);
             std::vector<Vec2> top;
             for (int i = 0; i <= 24; ++i) {
                 // From 180 to 360 degrees with y down, the points pass over the top, giving the
                 // upper half of the disc. x is multiplied by H / W because Poly scales it by W:
                 // 0.25 becomes 24 pixels both ways.
                 const float a = engine::kPi + engine::kPi * i / 24.f;
                 top.push_back({0.5f + std::cos(a) * 0.25f * H / W, 0.5f + std::sin(a) * 0.25f});
             }
             p.Poly(top, F::Crimson);
             // Two discs of half the radius bend the straight divide into an S: crimson dips into
             // the blue half on the left, blue rises into the crimson half on the right. They must
             // come after the half disc to cover it.
             p.Circle(0.5f - 0.125f * H / W, 0.5f, 0.125f, F::Crimson);
             p.Circle(0.5f + 0.125f * H / W, 0.5f, 0.125f, F::Blue);
             // Three short bars in each corner, across the diagonal.
             for (int k = 0; k < 4; ++k) {
                 // k runs through top left, top right, bottom left and bottom right.
                 const float dx = (k % 2 == 0 ? -1.f : 1.f), dy = (k < 2 ? -1.f : 1.f);
                 // d has length 1 (0.64 + 0.36), so dist below is a true distance in flag heights,
                 // and n, its quarter turn, gives the direction of the bars.
                 const Vec2 d{dx * 0.8f, dy * 0.6f};  // along the diagonal, in pixels' shape
                 const Vec2 n{-d.y, d.x};
                 for (int b = 0; b < 3; ++b) {
                     // The bars sit 34.56, 39.84 and 45.12 pixels from the centre, outside the
                     // disc's radius of 24. At 3.36 pixels thick they leave gaps of 1.92.
                     const float dist = 0.36f + 0.055f * b;
                     const Vec2 c{0.5f * W + d.x * dist * H, 0.5f * H + d.y * dist * H};
                     // Worked out in pixels so that the bars stay square to d, then divided back
                     // because Line expects fractions.
                     const Vec2 a{(c.x + n.x * 0.11f * H) / W, (c.y + n.y * 0.11f * H) / H};
                     const Vec2 e{(c.x - n.x * 0.11f * H) / W, (c.y - n.y * 0.11f * H) / H};
                     p.Line(a, e, 0.035f, F::Black);
                 }
             }
         }},
        {"mx", [](const Painter& p) {
             p.V3(F::DarkGreen, F::White, F::Red);
             p.Circle(0.5f, 0.5f, 0.12f, F::Brown);
         }},
        {"ng", [](const Painter& p) { p.V3(F::DarkGreen, F::White, F::DarkGreen); }},
        {"nl", [](const Painter& p) { p.H3(F::Crimson, F::White, F::Blue); }},
        {"no", [](const Painter& p) {
             p.Fill(F::Red);
             // White goes first and navy over it at half the thickness, leaving a white edge of
             // 6.24 pixels on each side.
             p.NordicCross(F::White, 0.26f);
             p.NordicCross(F::Navy, 0.13f);
         }},
        {"pe", [](const Painter& p) { p.V3(F::Red, F::White, F::Red); }},
        {"ph", [](const Painter& p) {
             p.Stripes({F::Blue, F::Red}, {}, true);
             p.Poly({{0, 0}, {0.43f, 0.5f}, {0, 1}}, F::White);
             p.Circle(0.14f, 0.5f, 0.1f, F::Gold);
         }},
        {"pl", [](const Painter& p) { p.Stripes({F::White, F::Red}, {}, true); }},
        {"pt", [](const Painter& p) {
             p.Stripes({F::DarkGreen, F::Red}, {2, 3}, false);
             p.Ring(0.4f, 0.5f, 0.2f, 0.05f, F::Yellow);
             p.Circle(0.4f, 0.5f, 0.1f, F::White);
         }},
        {"ru", [](const Painter& p) { p.H3(F::White, F::RoyalBlue, F::Red); }},
        {"se", [](const Painter& p) { p.Fill(F::NordicBlue); p.NordicCross(F::Yellow, 0.2f); }},
        {"th", [](const Painter& p) { p.Stripes({F::Red, F::White, F::Navy, F::White, F::Red}, {1, 1, 2, 1, 1}, true); }},
        {"tr", [](const Painter& p) {
             p.Fill(F::Red);
             p.Circle(0.36f, 0.5f, 0.25f, F::White);
             // The red disc cuts the crescent out of the white one. Its centre is 5.76 pixels to
             // the right and its radius 4.8 smaller, so it passes the white edge by 0.96 and
             // leaves the crescent open.
             p.Circle(0.4f, 0.5f, 0.2f, F::Red);
             p.Star(0.56f, 0.5f, 0.11f, F::White, -0.3f);
         }},
        {"ua", [](const Painter& p) { p.Stripes({F::RoyalBlue, F::Yellow}, {}, true); }},
        {"us", [](const Painter& p) {
             std::vector<Color> thirteen;
             // Even stripes are crimson, so the first and the last both are.
             for (int i = 0; i < 13; ++i) thirteen.push_back(i % 2 == 0 ? F::Crimson : F::White);
             p.Stripes(thirteen, {}, true);
             // Seven stripes high, so the lower edge falls on a stripe boundary.
             p.Rect(0, 0, W * 0.42f, H * 7 / 13, F::Navy);
             // Four rows of five dots stand in for the stars, which would be too small to read.
             // Their centres run from 0.05 to 0.37 across and 0.07 to 0.43 down, inside the navy
             // corner.
             for (int r = 0; r < 4; ++r)
                 for (int c = 0; c < 5; ++c)
                     p.Circle((0.05f + 0.08f * c) * 1.f, (0.07f + 0.12f * r), 0.025f, F::White);
         }},
        {"vn", [](const Painter& p) { p.Fill(F::Red); p.Star(0.5f, 0.52f, 0.32f, F::Yellow); }},
    };
    return designs;
}

void DrawDefault(const Painter& p) {
    // A plain globe on the panel colour: no country, but still a flag-shaped mark.
    p.Fill(Palette::PanelLight);
    p.Ring(0.5f, 0.5f, 0.3f, 0.05f, Palette::TextSecondary);
    // The half length is 0.3 of the height turned into a fraction of the width, 0.2, so the line
    // spans the ring exactly: 28.8 pixels each way.
    p.Line({0.5f - 0.3f * H / W, 0.5f}, {0.5f + 0.3f * H / W, 0.5f}, 0.04f, Palette::TextSecondary);
    p.Line({0.5f, 0.2f}, {0.5f, 0.8f}, 0.04f, Palette::TextSecondary);
}

std::shared_ptr<engine::Sprite> Make(const std::string& name, const std::function<void(const Painter&)>& draw) {
    SDL_Surface* s = ProceduralArt::NewSurface(kW, kH);
    if (!s) return nullptr;
    draw(Painter{s});
    // Comes after the drawing, since the designs paint right into the corners and would fill them
    // again.
    ProceduralArt::MaskRoundedRect(s, H * 0.1f);
    // At 100 pixels per unit a flag measures 1.44 by 0.96 units.
    return engine::Sprite::FromSurface(s, 100.f, name);
}

}  // namespace

const std::vector<std::string>& FlagArt::Codes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> v;
        // Only codes with a design are listed; the default picture is not among them.
        for (const auto& [code, design] : Designs()) v.push_back(code);
        return v;
    }();
    return codes;
}

const std::vector<std::shared_ptr<engine::Sprite>>& FlagArt::All() {
    static std::vector<std::shared_ptr<engine::Sprite>> flags;
    // Emptiness marks the list as not yet built, so if no flag could be made the next call tries
    // again.
    if (!flags.empty()) return flags;
    for (const auto& [code, design] : Designs())
        if (auto sprite = Make(code, design)) flags.push_back(sprite);
    if (auto sprite = Make(kDefault, DrawDefault)) flags.push_back(sprite);
    return flags;
}

}  // namespace game
