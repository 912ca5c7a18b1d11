/*
 * Forwards static calls to the running PhysicsModule, looked up anew on each call, and holds no
 * state of its own. With no module running, queries find nothing, getters give fixed defaults and
 * setters are dropped, not kept for a later module. The overlap calls that return a vector go
 * through the ones that fill the caller's.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsModule.h"

namespace engine {

std::optional<RayHit> Physics::RayCast(Vec2 origin, Vec2 dir, float distance, std::uint32_t mask) {
    auto* m = PhysicsModule::Instance();
    return m ? m->RayCast(origin, dir, distance, mask) : std::nullopt;
}

std::optional<RayHit> Physics::CircleCast(Vec2 origin, Vec2 dir, float radius, float distance, std::uint32_t mask) {
    auto* m = PhysicsModule::Instance();
    return m ? m->CircleCast(origin, dir, radius, distance, mask) : std::nullopt;
}

void Physics::OverlapCircle(Vec2 center, float radius, std::uint32_t mask, std::vector<Collider*>& out) {
    // Cleared before the module is looked up, so that without one the caller does not read the
    // last query's colliders.
    out.clear();
    if (auto* m = PhysicsModule::Instance()) m->OverlapCircle(center, radius, mask, out);
}

void Physics::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t mask, std::vector<Collider*>& out) {
    out.clear();
    if (auto* m = PhysicsModule::Instance()) m->OverlapBox(center, size, angleDegrees, mask, out);
}

std::vector<Collider*> Physics::OverlapCircle(Vec2 center, float radius, std::uint32_t mask) {
    std::vector<Collider*> out;
    // The fourth argument picks the overload that fills out, not this one again.
    OverlapCircle(center, radius, mask, out);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t mask) {
    std::vector<Collider*> out;
    OverlapBox(center, size, angleDegrees, mask, out);
    return out;
}

Vec2 Physics::gravity() {
    auto* m = PhysicsModule::Instance();
    return m ? m->gravity() : Vec2{};
}

void Physics::SetGravity(Vec2 g) {
    if (auto* m = PhysicsModule::Instance()) m->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    auto* m = PhysicsModule::Instance();
    // Matches the module's initial value. The module reads its flag at each ray or overlap query,
    // so a change counts from the next one.
    return m ? m->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (auto* m = PhysicsModule::Instance()) m->queriesHitTriggers = on;
}

void Physics::SyncTransforms() {
    if (auto* m = PhysicsModule::Instance()) m->SyncTransforms();
}

bool Physics::continuous() {
    auto* m = PhysicsModule::Instance();
    return m ? m->continuous() : true;
}

void Physics::SetContinuous(bool on) {
    if (auto* m = PhysicsModule::Instance()) m->SetContinuous(on);
}

}  // namespace engine
