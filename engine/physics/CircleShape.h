#pragma once
// A circle collider: radius and offset in the object's local units (scaled by the larger
// of the transform's x/y scale).
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider.h"

namespace engine {

class CircleShape : public Collider {
public:
    explicit CircleShape(float radius = 0.5f, Vec2 offset = {}) : radius_(radius) { SetOffset(offset); }

    // As set, before scale.
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    const b2Shape* MakeShape(Vec2 center, float angle, Vec2 scale) override;

private:
    float radius_;
    b2CircleShape shape_;
};

}  // namespace engine
