#pragma once
// What OnCollision receives: one solid contact as it began, seen from the receiving
// collider's object. Valid only during the call; keep a Ref to other, not the pointer.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct Collision {
    Collider* other = nullptr;  // the collider that was hit
    Vec2 point;                 // world contact point (the mid point of a two-point contact)
    Vec2 normal;                // unit, from the other collider towards the receiver
    Vec2 relativeVelocity;      // receiver's velocity minus the other's, as the contact began
};

}  // namespace engine
