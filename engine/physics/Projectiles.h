#pragma once
// The engine's own ball physics, for bodies in projectile mode (Body::SetProjectile): the
// list of them in the order they entered the world, each one's circle, velocity and
// trigger overlaps, and the step. Each step, after Box2D's, every projectile is swept
// through the world's static and kinematic shapes (a grid of them made for the step):
// straight until it touches a solid, reflected exactly there, on with the rest of the
// step; then its triggers are the ones it overlaps where it ends, as Box2D's sensors
// would see them. PhysicsModule delivers the bounces and overlaps after Box2D's own.
//
// Nothing is allocated per flight: an entry of the list keeps its room for overlaps when
// its body leaves, and the next body to enter takes it over.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactCalls.h"
#include "engine/physics/ProjectileSolver.h"
#include "engine/physics/ShapeGrid.h"

class b2World;

namespace engine {

class Body;
class Collider;

class Projectiles {
public:
    enum class Phase { Enter, Stay, Exit };
    Projectiles() { bounces_.reserve(1024); }
    static constexpr int kMaxBouncesPerStep = 8;
    static constexpr float kGatherMargin = 0.05f;  // beyond the move and the radius, for float slack

    // A body enters or leaves the list. Leaving while contacts are being delivered
    // keeps the others' order (the entry waits, empty, until the delivery is over).
    void Add(Body* b);
    void Remove(Body* b);
    bool Has(const Body* b) const;

    // A body's one solid circle. Unbinding ends its overlaps silently.
    bool Bind(Body* b, Collider* circle, float radius);
    void Unbind(Body* b, Collider* circle);
    Collider* circle(const Body* b) const;
    float radius(const Body* b) const;
    Vec2 velocity(const Body* b) const;
    void SetVelocity(Body* b, Vec2 v);
    // The body's held speed changed (Body::SetConstantSpeed): its entry keeps a copy.
    void SetHeldSpeed(Body* b, float speed, float minVerticalFraction);

    // One step of dt for every projectile; the bounces come out as collisions (a = the
    // ball), in the order of the list and of the bounces.
    void Step(b2World& world, float dt, const std::uint32_t* layerRows);
    const std::vector<ContactEvent>& bounces() const { return bounces_; }

    // Delivery after the step: the overlaps that began, lasted or ended, as trigger calls
    // to both sides; each returns how many it delivered.
    void BeginDelivery() { delivering_ = true; }
    int Deliver(Phase phase);
    void EndDelivery();

    // The world is going away: every body forgets its place.
    void Forget();

private:
    struct Overlap {
        Ref<Collider> other;
        std::uint32_t otherSerial;
        bool fresh, ended, seen;
    };
    struct Entry {
        Body* body = nullptr;  // null: left while delivering
        Collider* circle = nullptr;
        float radius = 0;
        Vec2 velocity{};
        // Copies of the body's, so that a step need not reach into the body itself.
        Transform* transform = nullptr;
        float heldSpeed = 0, minVertical = 0;
        std::vector<Overlap> overlaps;
    };
    static constexpr size_t kOverlapRoom = 4;

    Entry* EntryOf(const Body* b);
    const Entry* EntryOf(const Body* b) const;
    void Move(Entry& e, float dt, const std::uint32_t* layerRows);
    void FindOverlaps(Entry& e, Vec2 p);
    void Compact();

    std::vector<Entry> entries_;  // [0, count_) in the list; the rest kept for reuse
    size_t count_ = 0;
    bool holes_ = false, delivering_ = false;
    // False while no entry has an overlap: delivery then has nothing to walk. Only a move
    // adds overlaps, so it turns this on and the end of a delivery works it out afresh.
    bool anyOverlaps_ = false;
    ShapeGrid grid_;
    ProjectileSolver solver_;
    std::vector<ContactEvent> bounces_;
};

}  // namespace engine
