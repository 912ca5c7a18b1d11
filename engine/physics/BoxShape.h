#pragma once
// A box collider: full size and offset in the object's local units, turned with the
// transform. The collision surface is the box itself (Box2D adds a 0.01 skin outside it
// for contacts; ray casts see the exact box).
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider.h"

namespace engine {

class BoxShape : public Collider {
public:
    explicit BoxShape(Vec2 size = {1, 1}, Vec2 offset = {}) : size_(size) { SetOffset(offset); }

    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

protected:
    const b2Shape* MakeShape(Vec2 center, float angle, Vec2 scale) override;

private:
    Vec2 size_;
    b2PolygonShape shape_;
};

}  // namespace engine
