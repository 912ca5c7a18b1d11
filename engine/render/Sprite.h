#pragma once
// A picture: a rectangle of a shared texture, a pivot and a pixels-per-unit scale.
// Several sprites may share one texture. Immutable once made, except for pivot and
// border, which are set while the art is being built.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

// Edges (in texture pixels) that keep their size when a sprite is drawn sliced.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// Source rectangle in texture pixels, top-left origin.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.f, std::string name = "");
    // A sprite covering a whole new texture made from the surface (ownership taken).
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, float pixelsPerUnit = 100.f,
                                               std::string name = "", Vec2 pivot = {0.5f, 0.5f});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    PixelRect rect() const { return rect_; }
    // Pivot as a fraction of the rect: (0,0) bottom-left, (0.5,0.5) centre, (1,1) top-right.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    float pixelsPerUnit() const { return ppu_; }
    const std::string& name() const { return name_; }
    SpriteBorder border() const { return border_; }
    void SetBorder(SpriteBorder b) { border_ = b; }
    // Size in world units at scale 1.
    Vec2 worldSize() const { return {rect_.w / ppu_, rect_.h / ppu_}; }

private:
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vec2 pivot_;
    float ppu_;
    std::string name_;
    SpriteBorder border_;
};

}  // namespace engine
