#pragma once
// An axis-aligned box: x, y is its minimum corner (bottom-left in UI units, y up;
// top-left in window pixels, y down), w and h its extent.
#include "engine/core/Math.h"

namespace engine {

struct UiBounds {
    float x = 0, y = 0, w = 0, h = 0;
    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool operator==(const UiBounds&) const = default;
};

}  // namespace engine
