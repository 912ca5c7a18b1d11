#include "engine/physics/BoxShape.h"

namespace engine {

void BoxShape::SetSize(Vec2 s) {
    if (s == size_) return;
    size_ = s;
    Refresh();
}

const b2Shape* BoxShape::MakeShape(Vec2 center, float angle, Vec2 scale) {
    float hx = size_.x * scale.x * 0.5f, hy = size_.y * scale.y * 0.5f;
    // Box2D needs a real polygon: a few millimetres at least on each side.
    if (!(hx > 0.001f) || !(hy > 0.001f)) return nullptr;
    shape_.SetAsBox(hx, hy, {center.x, center.y}, angle);
    return &shape_;
}

}  // namespace engine
