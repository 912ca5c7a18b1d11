#pragma once
// Draws a sprite at its object's transform: the sprite's pivot sits on the world
// position, the size is the sprite's pixels / pixels-per-unit times the world scale
// (a negative scale mirrors), and it turns with the world rotation.
// Sliced mode draws the sprite nine-sliced to `size` (world units, before scale).
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<engine::Sprite> s, Color c = {}) : sprite(std::move(s)), color(c) {}

    std::shared_ptr<engine::Sprite> sprite;
    Color color;  // multiplies the sprite; alpha is the opacity
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // world units before scale, Sliced mode only

    // Drawn size in world units, scale included (always positive).
    Vec2 worldSize() const;
    void Draw(const RenderContext& ctx) override;
};

}  // namespace engine
