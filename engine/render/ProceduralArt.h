#pragma once
// Art drawn by code into RGBA surfaces: shapes with anti-aliased edges (analytic coverage
// of a signed distance, one pixel wide), soft shadows and glows, gradients and a set of
// flat icons. Surfaces can be made before any window exists; the sprites upload their
// texture on first draw. Draw at the largest size the art is shown at (e.g. for a
// 1080 × 1920 window) and let the renderer scale it down; edges stay crisp.
//
// Pixel coordinates are y down, origin at the top-left of the surface. Fills composite
// over what is already there. Transparent pixels keep the colour of what is drawn
// nearest, so filtered edges never go dark.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct SDL_Surface;

namespace engine {

enum class IconKind { Pause, Play, Home, ArrowLeft, ArrowRight, Close, Star };

// An icon's unit square placed at (x, y) with side `size`, in surface pixels.
struct IconSquare {
    float x = 0, y = 0, size = 1;
    Vec2 At(float ux, float uy) const { return {x + ux * size, y + uy * size}; }
    float Length(float u) const { return u * size; }
    std::vector<Vec2> Polygon(std::initializer_list<Vec2> unitPoints) const;
};

struct ShadowStyle {
    float blur = 0;          // width of the soft edge in pixels; 0: no shadow
    Vec2 offset{0, 0};       // pixels; +y is below
    float alpha = 0.35f;
    Color color{0, 0, 0, 1};
};

class ProceduralArt {
public:
    // A transparent RGBA32 surface whose colour is `bleed` (see above). Caller owns it.
    static SDL_Surface* NewSurface(int w, int h, Color bleed = {1, 1, 1, 0});

    static void FillRoundedRect(SDL_Surface* s, float x, float y, float w, float h, float radius, Color c);
    // A blurred rounded rectangle: the edge fades over `blur` pixels each side of the outline.
    static void FillSoftRoundedRect(SDL_Surface* s, float x, float y, float w, float h, float radius, float blur,
                                    Color c);
    static void FillCircle(SDL_Surface* s, float cx, float cy, float r, Color c);
    // A disc whose colour comes from `shade` at each pixel: it gets the pixel's place in
    // the disc's own units (centre 0, edge 1, +y up) and returns the colour to composite.
    static void FillCircleShaded(SDL_Surface* s, float cx, float cy, float r,
                                 const std::function<Color(Vec2 unit)>& shade);
    // A ring of the given radius (to the middle of the band) and thickness; with glow > 0 a
    // soft halo falls off over about `glow` pixels on both sides.
    static void FillRing(SDL_Surface* s, float cx, float cy, float r, float thickness, Color c, float glow = 0);
    static void FillCapsule(SDL_Surface* s, Vec2 a, Vec2 b, float radius, Color c);
    // Any simple polygon (either winding); `round` grows it with rounded corners.
    static void FillPolygon(SDL_Surface* s, const std::vector<Vec2>& pts, Color c, float round = 0);
    // Cuts the surface's corners round: every pixel's alpha is scaled by its coverage of a
    // rounded rectangle filling the surface.
    static void MaskRoundedRect(SDL_Surface* s, float radius);
    // The whole surface, from `from` to `to`, top to bottom or left to right.
    static void FillGradient(SDL_Surface* s, Color from, Color to, bool vertical = true);
    // Any shape given by its signed distance in pixels (negative inside), anti-aliased.
    static void FillSdf(SDL_Surface* s, Color c, const std::function<float(Vec2)>& sdf);
    // The corners of a star, the first straight up (y down).
    static std::vector<Vec2> Star(Vec2 centre, float outer, float inner, int points);
    // One icon filling a size × size square at (x, y).
    static void DrawIcon(SDL_Surface* s, IconKind kind, float x, float y, float size, Color color);

    // Sprites (sizes in texture pixels; ppu decides the world size).
    // With a shadow the texture grows by the shadow's reach and the pivot stays on the
    // rectangle's centre; the sprite's border is set for nine-slicing.
    static std::shared_ptr<Sprite> RoundedRect(int w, int h, float radius, Color fill, ShadowStyle shadow = {},
                                               float ppu = 100, const std::string& name = "");
    static std::shared_ptr<Sprite> Circle(int diameter, Color fill, float ppu = 100, const std::string& name = "");
    // A glowing ring: band of `thickness` pixels, halo of `glow` pixels, all inside `diameter`.
    static std::shared_ptr<Sprite> Ring(int diameter, float thickness, Color color, float glow = 0, float ppu = 100,
                                        const std::string& name = "");
    // A round dot that fades smoothly from the centre to nothing at the edge (particles).
    static std::shared_ptr<Sprite> SoftDot(int diameter, Color color, float ppu = 100, const std::string& name = "");
    static std::shared_ptr<Sprite> LinearGradient(int w, int h, Color from, Color to, bool vertical = true,
                                                  float ppu = 100, const std::string& name = "");
    // Flat icons in `color`. The game draws its own (coins, gems) with the fills above.
    static std::shared_ptr<Sprite> Icon(IconKind kind, int size, Color color, float ppu = 100,
                                        const std::string& name = "");
};

}  // namespace engine
