#pragma once
// The nearest hit of Physics::RayCast.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RayHit {
    Vec2 point;              // world point where the ray meets the shape
    Vec2 normal;             // unit surface normal at point, facing the ray's origin side
    float distance = 0;      // from the origin to point
    float fraction = 0;      // distance / the cast's length
    Collider* collider = nullptr;  // gameObject() gives the name and tag; valid until the frame ends
};

}  // namespace engine
