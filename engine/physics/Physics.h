#pragma once
// Queries on the physics world and its global settings. Queries see every collider
// enabled so far, at the pose of the last step (or of its enable); a transform moved
// since then is seen after the next step or Physics::SyncTransforms().
//
//   if (auto hit = engine::Physics::RayCast(p, up, 10.f, engine::Layers::Mask({"RayTriggerT"})))
//       Use(hit->point, hit->normal, hit->collider->gameObject()->name());
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;

class Physics {
public:
    // Nearest collider whose layer is in mask along origin + dir * [0, distance]; dir need
    // not be unit. Triggers are hit too unless queriesHitTriggers is off. A ray that starts
    // inside a shape does not hit that shape. Nothing for a zero direction or distance.
    static std::optional<RayHit> RayCast(Vec2 origin, Vec2 dir, float distance,
                                         std::uint32_t mask = Layers::kAll);
    // The first solid collider in mask that a circle of `radius` moving from origin along
    // dir would touch within distance, found by the projectiles' own exact sweep: static
    // and kinematic shapes only (no triggers, no dynamic bodies, no projectiles). point is
    // the touch on the shape, normal faces the circle; the circle's centre is then at
    // origin + unit(dir) * hit.distance. Reflect the direction off the normal and cast
    // again from there to follow a ball's path; nothing moves.
    static std::optional<RayHit> CircleCast(Vec2 origin, Vec2 dir, float radius, float distance,
                                            std::uint32_t mask = Layers::kAll);
    // Colliders in mask overlapping a circle / a box (full size, turned by angleDegrees).
    static std::vector<Collider*> OverlapCircle(Vec2 center, float radius, std::uint32_t mask = Layers::kAll);
    static std::vector<Collider*> OverlapBox(Vec2 center, Vec2 size, float angleDegrees = 0,
                                             std::uint32_t mask = Layers::kAll);
    // The same into a caller's vector, which is cleared first (no allocation once it has grown).
    static void OverlapCircle(Vec2 center, float radius, std::uint32_t mask, std::vector<Collider*>& out);
    static void OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t mask,
                           std::vector<Collider*>& out);

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static void SyncTransforms();
    // Continuous collision keeps fast balls from entering walls and bricks between steps.
    // On by default; it is most of Box2D's cost with hundreds of fast bodies (see docs).
    static bool continuous();
    static void SetContinuous(bool on);
};

}  // namespace engine
