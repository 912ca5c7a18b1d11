/*
 * Supplies the circle that Collider builds from, rebuilding when the radius changes.
 */
#include "engine/physics/CircleShape.h"

#include <algorithm>

namespace engine {

void CircleShape::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    Refresh();
}

const b2Shape* CircleShape::MakeShape(Vec2 center, float /*angle*/, Vec2 scale) {
    float r = radius_ * std::max(scale.x, scale.y);
    // Zero, negative or NaN gives no shape. Radius 0.5 at scale (2, 3) gives 1.5.
    if (!(r > 0)) return nullptr;
    shape_.m_p.Set(center.x, center.y);
    shape_.m_radius = r;
    return &shape_;
}

}  // namespace engine
