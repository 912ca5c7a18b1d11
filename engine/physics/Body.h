#pragma once
// The physics body of a game object: how the object and the colliders on it (and on its
// children) move. Dynamic bodies are moved by the world and write their pose back to the
// transform after each step; a transform moved by code or a tween is pushed to its body
// before the next step (a teleport). Kinematic bodies move by their velocity only;
// static ones only where the transform puts them.
//
// A body whose object is inactive is out of the world and comes back at rest, where its
// transform stands. Settings made before the body is in the world are kept and applied
// when it enters.
//
// A projectile (SetProjectile) is a dynamic body that the engine
// moves itself, not Box2D: one circle collider, swept exactly through static and
// kinematic shapes and triggers, never meeting dynamic bodies or other projectiles.
// Its cost grows with the number of projectiles alone (see docs/physics.md).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsModule;
class Projectiles;

enum class BodyType { Static, Kinematic, Dynamic };

class Body : public Component {
public:
    explicit Body(BodyType type = BodyType::Dynamic) : type_(type) {}
    ~Body() override;

    BodyType type() const { return type_; }
    void SetType(BodyType t);

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // An instant change of momentum at the centre of mass, in world axes (velocity += impulse / mass).
    void ApplyImpulse(Vec2 impulse);
    void ApplyForce(Vec2 force);

    // Continuous collision against other dynamic bodies too (static ones always get it).
    bool bullet() const { return bullet_; }
    void SetBullet(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool on);
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float d);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);

    // Mass from the colliders' density (0) or a fixed mass (> 0) whatever the shapes.
    float mass() const;
    void SetMass(float mass);

    // After every step the velocity is rescaled to `speed`, and a direction less than
    // minVerticalFraction (of the speed) away from horizontal is turned to that fraction,
    // keeping its vertical sign (down when level), so a ball never bounces level between
    // two side walls forever. A body at rest stays at rest. speed <= 0 turns it off.
    void SetConstantSpeed(float speed, float minVerticalFraction = 0.05f);
    // The rule SetConstantSpeed applies after each step, as a pure function: `v` rescaled
    // to `speed`, turned off level to at least minVerticalFraction. A zero vector stays zero.
    static Vec2 HeldVelocity(Vec2 v, float speed, float minVerticalFraction);
    float constantSpeed() const { return constantSpeed_; }
    float minVerticalFraction() const { return minVertical_; }

    // Projectile mode (see above). Switching a body in the world takes it out and puts it
    // back in the other mode, with its velocity; its colliders' overlaps start afresh.
    bool projectile() const { return projectile_; }
    void SetProjectile(bool on);

    // Engine-internal: the Box2D body while this component is alive (null before its first
    // enable or without a physics module). Never destroy it or its fixtures.
    b2Body* b2() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class PhysicsModule;
    friend class Projectiles;  // keeps projectileSlot_
    void Attach(Collider* c);
    void Detach(Collider* c);
    void ApplyMass();
    void ApplyPending();
    void Forget();  // the world is going away
    void ReleaseColliders();
    bool LeaveProjectiles(PhysicsModule* m);
    float ProjectileMass() const;
    bool InWorld() const { return activeIndex_ >= 0 || projectileSlot_ >= 0; }

    BodyType type_;
    bool bullet_ = false;
    bool fixedRotation_ = false;
    bool sleepingAllowed_ = true;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float mass_ = 0;
    float constantSpeed_ = 0;
    float minVertical_ = 0;

    Vec2 pendingVelocity_{};
    float pendingAngular_ = 0;
    Vec2 pendingImpulse_{};
    bool hasPendingImpulse_ = false;

    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    int allIndex_ = -1;     // slot in the module's list of bodies that own a b2Body
    int activeIndex_ = -1;  // slot in the module's list of bodies in the world
    Vec2 lastPos_{};        // transform pose at the last sync (as read back)
    float lastRot_ = 0;     // degrees
    Vec2 lastB2Pos_{};      // b2Body pose at the last sync
    float lastB2Angle_ = 0; // radians

    // Projectile mode: the circle, velocity and overlaps live in the module's Projectiles.
    bool projectile_ = false;
    int projectileSlot_ = -1;  // place in the module's list of projectiles
};

}  // namespace engine
