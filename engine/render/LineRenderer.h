#pragma once
// A polyline of world-space (or local) points drawn as a triangle strip with a soft
// one-pixel edge. Width and colour run from start to end along the line's length; the
// colour comes from a two-key gradient (colour and alpha), so a line can fade out.
// Optional dashes: `dashLength` on, `gapLength` off, in world units.
#include <initializer_list>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"

namespace engine {

class LineRenderer : public Drawable {
public:
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Gradient colorGradient;
    bool useWorldSpace = true;  // false: points are local to the transform
    float dashLength = 0, gapLength = 0;

    void SetWidth(float w) { startWidth = endWidth = w; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows with zero points or cuts the tail; keeps the buffer (no allocation when shrinking).
    void SetPositionCount(int n);
    void SetPosition(int i, Vec3 p);  // out of range: ignored
    Vec3 GetPosition(int i) const;    // out of range: zero
    void SetPositions(const std::vector<Vec3>& pts);
    void SetPositions(std::initializer_list<Vec3> pts);
    float Length() const;  // in the points' own space

    void Draw(const RenderContext& ctx) override;

private:
    struct StripPoint {
        Vec2 p;   // screen
        float t;  // 0..1 along the whole line
    };
    void EmitStrip(const RenderContext& ctx, float lineScale);

    std::vector<Vec3> points_;
    // Scratch reused every frame, so drawing does not allocate once warmed up.
    std::vector<Vec2> screen_;
    std::vector<float> dist_;
    std::vector<StripPoint> piece_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace engine
