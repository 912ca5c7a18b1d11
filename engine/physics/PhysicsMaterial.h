#pragma once
// Surface of a collider. Two touching colliders mix their materials the Box2D way:
// friction sqrt(a*b), restitution max(a, b), restitution threshold min(a, b).
namespace engine {

struct PhysicsMaterial {
    float friction = 0.2f;
    float restitution = 0.0f;
    // Approach speeds (m/s) below this bounce inelastically. Box2D's default of 1 m/s makes
    // a grazing ball slide along a wall, so the bounce material sets it to 0.
    float restitutionThreshold = 1.0f;
    float density = 1.0f;

    // Full bounce, no friction: what balls and the walls they bounce off use.
    static constexpr PhysicsMaterial Bounce() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
};

}  // namespace engine
