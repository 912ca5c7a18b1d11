#pragma once
// Owns the Box2D world (zero gravity unless set) and runs it once per fixed step:
//   1. build the colliders enabled since the last step,
//   2. push transforms moved by code or tweens to their bodies (a teleport),
//   3. b2World::Step(dt, 8, 3),
//   4. write dynamic and kinematic bodies back to their transforms, hold constant speeds,
//      then move the projectiles (Projectiles),
//   5. deliver the contacts buffered during the step: OnCollision, then OnTriggerEnter,
//      OnTriggerStay (every step while an overlap lasts, after the step it began),
//      OnTriggerExit — to every component of both objects; of each kind Box2D's first,
//      then the projectiles'.
// The world is never changed inside a Box2D callback; handlers run after the step and
// may create, move, disable and destroy freely. A contact call is made only while both
// colliders are still enabled and not being destroyed, so a collider switched off in a
// handler gets nothing more, including contacts already buffered for it.
//
// Game code uses Body, CircleShape, BoxShape, Layers and Physics, not this class.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactCalls.h"
#include "engine/physics/ProjectileSolver.h"
#include "engine/physics/Projectiles.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Body;
class Collider;

class PhysicsModule : public Module, private b2ContactListener, private b2ContactFilter {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsModule();
    ~PhysicsModule() override;
    // The running module (the last one made), or null: without it bodies and colliders are inert.
    static PhysicsModule* Instance();

    const char* Name() const override { return "Physics"; }
    void FixedStep(float dt) override;
    void Shutdown() override;

    b2World& world() { return *world_; }
    Projectiles& projectiles() { return projectiles_; }
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    bool queriesHitTriggers = true;
    // Box2D's continuous collision of dynamic bodies against static ones (on by default).
    bool continuous() const;
    void SetContinuous(bool on);

    // Builds colliders waiting since their enable. Queries call it; so do impulses.
    void Flush();
    // Pushes every moved transform to its body now (the step does this itself).
    void SyncTransforms();

    std::optional<RayHit> RayCast(Vec2 origin, Vec2 dir, float distance, std::uint32_t mask);
    // The first solid shape in the mask that a circle moving from origin along dir meets,
    // by the projectiles' own sweep (static and kinematic shapes only; triggers and
    // projectiles are not seen). point is the touch on the shape; the circle's centre is
    // then at origin + unit dir * distance.
    std::optional<RayHit> CircleCast(Vec2 origin, Vec2 dir, float radius, float distance, std::uint32_t mask);
    // Replace `out` with the colliders in the mask that overlap the shape.
    void OverlapCircle(Vec2 center, float radius, std::uint32_t mask, std::vector<Collider*>& out);
    void OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t mask, std::vector<Collider*>& out);

    // Contact calls made by the last step (tests, benchmarks).
    struct Counts {
        int collisions = 0, enters = 0, stays = 0, exits = 0;
    };
    Counts lastStepCounts() const { return counts_; }

private:
    friend class Body;
    friend class Collider;

    using Event = ContactEvent;
    using Kind = ContactEvent::Kind;
    struct Pair {
        Ref<Collider> a, b;
        std::uint32_t sa, sb;
        const b2Contact* contact;
        bool fresh, ended;
    };

    // b2ContactListener / b2ContactFilter: record only.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    void PushTransforms();
    void WriteBack();
    void Deliver();
    void DeliverCollision(const Event& e);
    void Refilter();
    void OverlapShape(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask, std::vector<Collider*>& out);

    std::uint32_t NextSerial() { return ++serial_ ? serial_ : ++serial_; }
    void AddBody(Body* b);
    void RemoveBody(Body* b);
    void AddActive(Body* b);
    void RemoveActive(Body* b);
    void AddOwn(Collider* c);
    void RemoveOwn(Collider* c);

    std::unique_ptr<b2World> world_;
    std::vector<Body*> bodies_;   // every Body with a b2Body
    std::vector<Body*> active_;   // those in the world
    std::vector<Collider*> own_;  // colliders with a static body of their own
    Projectiles projectiles_;
    ProjectileSolver castSolver_;  // queries' (callable from handlers, between steps)
    std::vector<Ref<Collider>> queue_, queueWork_;
    std::vector<Ref<Body>> impulses_;
    std::vector<Collider*> scratch_;
    std::vector<Event> events_;
    std::vector<Pair> pairs_;
    std::uint32_t serial_ = 0;
    std::uint32_t layersVersion_ = 0;
    const std::uint32_t* layerRows_ = nullptr;
    bool inStep_ = false;
    Counts counts_;
};

}  // namespace engine
