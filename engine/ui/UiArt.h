#pragma once
// White pictures for UI images (tint them with the image's colour), drawn once per size
// at the canvas's pixel scale so that edges are crisp, and shared.
#include <memory>

#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image;

class UiArt {
public:
    // A nine-sliced rounded box with corners of `radius` canvas units; with a shadow, a
    // soft shadow falls below it. `outset` receives how far (canvas units) the picture
    // reaches past the box on each side, for Image::outset.
    static std::shared_ptr<Sprite> RoundedBox(float radius, bool shadow, SpriteBorder* outset = nullptr);
    // Makes `image` a sliced rounded box of the given colour.
    static void MakeRounded(Image* image, Color color, float radius, bool shadow);
    static std::shared_ptr<Sprite> Circle(float diameter);
    static std::shared_ptr<Sprite> Ring(float diameter, float thickness);
    // A ring cut to slice: drawn Sliced, it outlines a box with rounded corners of `radius`.
    static std::shared_ptr<Sprite> RoundedRing(float radius, float thickness);
    static std::shared_ptr<Sprite> Icon(IconKind kind, float size, Color color = {1, 1, 1, 1});
    // Pixels per canvas unit the art is drawn for (the current window's canvas scale).
    static float PixelScale();
    static void Clear();
};

}  // namespace engine
