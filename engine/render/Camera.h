#pragma once
// Orthographic 2D camera. `size` is half the visible height in world units; the visible
// width follows the window's aspect ratio. The view is centred on the camera's world
// position (its rotation is ignored). Screen points are window pixels, origin top-left,
// y down — the same space as pointer events.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Camera : public Component {
public:
    float size = 5.f;
    Color background = Color::RGB(0x241c3a);
    // When set, the background is a vertical gradient from `background` (top) to this.
    std::optional<Color> backgroundBottom;

    // The live camera tagged "MainCamera", else the first live camera; null if none.
    static Camera* main();
    static const std::vector<Camera*>& All();  // live cameras, in the order they were enabled

    Vec3 ScreenToWorld(Vec2 screen) const { return ScreenToWorld(screen, CurrentViewport()); }
    Vec2 WorldToScreen(Vec3 world) const { return WorldToScreen(world, CurrentViewport()); }
    Vec3 ScreenToWorld(Vec2 screen, Vec2 viewport) const;
    Vec2 WorldToScreen(Vec3 world, Vec2 viewport) const;

    float pixelsPerUnit() const { return CurrentViewport().y / (2.f * SafeSize()); }
    float aspect() const { Vec2 v = CurrentViewport(); return v.x / v.y; }
    float halfWidth() const { return SafeSize() * aspect(); }  // half the visible width, world units

    // Window pixels of the render output; the configured window size before it exists.
    static Vec2 CurrentViewport();
    // The view of `cam` (or the default view: size 5 at the origin) on an output.
    static RenderContext MakeView(const Camera* cam, SDL_Renderer* r, int width, int height);

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    ~Camera() override;

private:
    float SafeSize() const { return size > 1e-4f ? size : 1e-4f; }
};

}  // namespace engine
