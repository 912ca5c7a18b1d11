/*
 * Holds a body in one of two homes, a Box2D body or a slot among the module's projectiles, and
 * sends velocity, impulse and mass to whichever is in use. In neither home, velocities and
 * impulses wait in the pending fields, and OnEnable hands them over. Entering only queues the
 * colliders; their shapes appear at the module's next flush, so mass is not final until then.
 * Leaving releases the colliders first, then drops the body from the module's lists. OnDisable
 * keeps the Box2D body for reuse, while OnDestroy destroys it.
 */
#include "engine/physics/Body.h"

#include <cmath>

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {
namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

// Both loops end because Unbind calls Detach, which shortens colliders_. Unlike ReleaseColliders
// they queue no rebuild.
Body::~Body() {
    // OnDestroy has normally run; this covers a component that never saw it.
    if (projectileSlot_ >= 0) {
        while (!colliders_.empty()) colliders_.back()->Unbind();
        if (auto* m = PhysicsModule::Instance()) m->projectiles().Remove(this);
    }
    if (body_) {
        while (!colliders_.empty()) colliders_.back()->Unbind();
        // With the module or its world gone there is nothing to destroy, so only the pointer is
        // cleared.
        if (auto* m = PhysicsModule::Instance(); m && m->world_) {
            m->RemoveActive(this);
            m->RemoveBody(this);
            m->world().DestroyBody(body_);
        }
        body_ = nullptr;
    }
}

void Body::OnEnable() {
    PhysicsModule* m = PhysicsModule::Instance();
    if (!m || !m->world_) return;
    const Transform* t = transform();
    Vec3 p = t->position();
    float r = t->rotation();
    // A projectile gets no b2Body. It must be added before its velocity is set, since the list
    // stores the velocity.
    if (projectile_ && !body_) {
        m->projectiles().Add(this);
        m->projectiles().SetVelocity(this, pendingVelocity_);
        pendingVelocity_ = {};
        pendingAngular_ = 0;
        // scratch_ is a buffer on the module, so it is emptied before and after use.
        m->scratch_.clear();
        gameObject()->GetAllInChildren<Collider>(m->scratch_);
        for (Collider* c : m->scratch_) c->QueueBuild();
        m->scratch_.clear();
        // The impulse is queued, not applied here: the colliders are not built yet, and dividing
        // by the mass now would use the wrong value.
        if (hasPendingImpulse_) m->impulses_.emplace_back(this);
        return;
    }
    if (!body_) {
        b2BodyDef def;
        def.type = ToB2(type_);
        def.position.Set(p.x, p.y);
        def.angle = r * kDeg2Rad;
        def.bullet = bullet_;
        def.fixedRotation = fixedRotation_;
        def.gravityScale = gravityScale_;
        def.linearDamping = linearDamping_;
        def.allowSleep = sleepingAllowed_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        body_ = m->world().CreateBody(&def);
        m->AddBody(this);
    } else {
        // The body kept by OnDisable is reused and moved to where the transform stands now.
        body_->SetTransform({p.x, p.y}, r * kDeg2Rad);
        body_->SetEnabled(true);
    }
    // Written straight to Box2D, because SetVelocity would store it as pending again while
    // activeIndex_ is still -1. With nothing pending this is zero, so the body starts at rest.
    body_->SetLinearVelocity({pendingVelocity_.x, pendingVelocity_.y});
    body_->SetAngularVelocity(pendingAngular_ * kDeg2Rad);
    pendingVelocity_ = {};
    pendingAngular_ = 0;
    // Transform and Box2D pose start out equal, so that a later difference means one of them has
    // moved.
    lastPos_ = lastB2Pos_ = {p.x, p.y};
    lastRot_ = r;
    lastB2Angle_ = body_->GetAngle();
    m->AddActive(this);
    // Colliders here and below now belong on this body (they may have had their own).
    m->scratch_.clear();
    gameObject()->GetAllInChildren<Collider>(m->scratch_);
    for (Collider* c : m->scratch_) c->QueueBuild();
    m->scratch_.clear();
    if (hasPendingImpulse_) m->impulses_.emplace_back(this);
}

// Takes the colliders off this body; each waits to be built again: inert until the body
// is back, or on a static body of its own if the body goes for good.
void Body::ReleaseColliders() {
    while (!colliders_.empty()) {  // Unbind detaches it from this list
        Collider* c = colliders_.back();
        c->Unbind();
        // Must follow Unbind, so the collider is free when built again. For an inactive or dying
        // collider this does nothing.
        c->QueueBuild();
    }
}

// A projectile leaves the list; true when this body was one.
bool Body::LeaveProjectiles(PhysicsModule* m) {
    if (projectileSlot_ < 0 || !m) return false;
    ReleaseColliders();
    m->projectiles().Remove(this);
    return true;
}

void Body::OnDisable() {
    PhysicsModule* m = PhysicsModule::Instance();
    // LeaveProjectiles is tested first because a projectile has no body_ and would otherwise be
    // skipped.
    if (LeaveProjectiles(m) || !body_ || !m) return;
    ReleaseColliders();
    body_->SetLinearVelocity({0, 0});
    body_->SetAngularVelocity(0);
    body_->SetEnabled(false);
    m->RemoveActive(this);
}

// Also used by SetProjectile to take a living component out of the world, so it must leave the
// fields ready for another OnEnable.
void Body::OnDestroy() {
    PhysicsModule* m = PhysicsModule::Instance();
    if (LeaveProjectiles(m) || !body_ || !m) return;
    ReleaseColliders();
    m->RemoveActive(this);
    m->RemoveBody(this);
    m->world().DestroyBody(body_);
    body_ = nullptr;
}

// Drops pointers without destroying anything, since a Box2D world frees its own bodies and
// fixtures. Calling Unbind here would change colliders_ during the loop.
void Body::Forget() {
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->serial_ = 0;
        c->onProjectile_ = false;
    }
    colliders_.clear();
    body_ = nullptr;
    allIndex_ = activeIndex_ = projectileSlot_ = -1;
}

// A live body leaves the world and comes back in the other mode, keeping its velocity;
// its colliders are rebuilt on it at the next flush.
void Body::SetProjectile(bool on) {
    if (on == projectile_) return;
    // State and velocity are read before OnDestroy, which resets what both depend on.
    const bool inWorld = InWorld();
    const Vec2 v = velocity();
    // Also true for a disabled body that kept its b2Body; it is destroyed so that the next enable
    // starts in the new mode.
    if (body_ || projectileSlot_ >= 0) OnDestroy();
    projectile_ = on;
    if (inWorld) {
        pendingVelocity_ = v;
        OnEnable();
    }
}

void Body::Attach(Collider* c) { colliders_.push_back(c); }
void Body::Detach(Collider* c) { colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end()); }

// Box2D recomputes mass from density whenever fixtures, type or fixed rotation change, so this
// must run again after each of those. Inertia is scaled by the same factor: shapes of mass 2 with
// inertia 0.5 and mass_ 6 give k = 3, mass 6 and inertia 1.5. A mass_ of 0 leaves the density
// result alone.
void Body::ApplyMass() {
    if (!body_ || type_ != BodyType::Dynamic || mass_ <= 0) return;
    b2MassData md;
    body_->GetMassData(&md);
    float k = md.mass > 0 ? mass_ / md.mass : 1.f;
    md.mass = mass_;
    md.I *= k;
    body_->SetMassData(&md);
}

void Body::ApplyPending() {
    if (hasPendingImpulse_ && projectileSlot_ >= 0) {
        hasPendingImpulse_ = false;
        Projectiles& p = PhysicsModule::Instance()->projectiles();
        // An impulse of 3 on a mass of 2 adds 1.5 to the velocity.
        p.SetVelocity(this, p.velocity(this) + pendingImpulse_ / ProjectileMass());
        pendingImpulse_ = {};
        return;
    }
    // Outside the world the flag stays set, so the impulse is kept and OnEnable queues it again.
    if (!hasPendingImpulse_ || !body_ || activeIndex_ < 0) return;
    hasPendingImpulse_ = false;
    // Static and kinematic bodies drop the impulse; a dynamic one is woken by it.
    if (type_ == BodyType::Dynamic) body_->ApplyLinearImpulseToCenter({pendingImpulse_.x, pendingImpulse_.y}, true);
    pendingImpulse_ = {};
}

void Body::SetType(BodyType t) {
    if (t == type_) return;
    type_ = t;
    if (body_) {
        body_->SetType(ToB2(t));
        ApplyMass();
    }
}

// A disabled body still has body_, so activeIndex_ decides whether Box2D's value or the pending
// one counts.
Vec2 Body::velocity() const {
    if (projectileSlot_ >= 0) return PhysicsModule::Instance()->projectiles().velocity(this);
    if (body_ && activeIndex_ >= 0) {
        const b2Vec2& v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    return pendingVelocity_;
}

void Body::SetVelocity(Vec2 v) {
    if (projectileSlot_ >= 0) PhysicsModule::Instance()->projectiles().SetVelocity(this, v);
    else if (body_ && activeIndex_ >= 0) body_->SetLinearVelocity({v.x, v.y});
    else pendingVelocity_ = v;
}

// Pending values are in degrees, Box2D's in radians; conversion happens only at that border.
float Body::angularVelocity() const {
    if (body_ && activeIndex_ >= 0) return body_->GetAngularVelocity() * kRad2Deg;
    return pendingAngular_;
}

void Body::SetAngularVelocity(float degreesPerSecond) {
    if (body_ && activeIndex_ >= 0) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else pendingAngular_ = degreesPerSecond;
}

void Body::ApplyImpulse(Vec2 impulse) {
    if (auto* m = PhysicsModule::Instance()) m->Flush();  // the mass must include colliders just enabled
    // The sum lets several impulses given before the body enters the world act as one.
    pendingImpulse_ += impulse;
    hasPendingImpulse_ = true;
    ApplyPending();
}

// Unlike an impulse, a force is not kept: outside the world, or on a projectile, it has no effect.
void Body::ApplyForce(Vec2 force) {
    if (body_ && activeIndex_ >= 0) body_->ApplyForceToCenter({force.x, force.y}, true);
}

// This setter and those below store the value for the next b2BodyDef and pass it on if a Box2D
// body exists, even a disabled one.
void Body::SetBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}

void Body::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void Body::SetFixedRotation(bool on) {
    fixedRotation_ = on;
    if (body_) {
        body_->SetFixedRotation(on);
        ApplyMass();
    }
}

void Body::SetLinearDamping(float d) {
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Body::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
}

float Body::mass() const {
    if (auto* m = PhysicsModule::Instance()) m->Flush();
    if (projectile_ && !body_) return ProjectileMass();
    if (body_) return body_->GetMass();
    return mass_;
}

// As Box2D would have it: a fixed mass, or the circle's density times its area; 1 without.
float Body::ProjectileMass() const {
    // Without a fixed mass, radius 0.5 and density 2 give 2 * pi * 0.25, about 1.57.
    if (mass_ > 0) return mass_;
    PhysicsModule* module = projectileSlot_ >= 0 ? PhysicsModule::Instance() : nullptr;
    const Collider* circle = module ? module->projectiles().circle(this) : nullptr;
    const float r = circle ? module->projectiles().radius(this) : 0.f;
    float m = circle ? circle->material().density * kPi * r * r : 0.f;
    // Never zero, because ApplyPending divides by it.
    return m > 0 ? m : 1.f;
}

void Body::SetMass(float mass) {
    // Zero or less means mass from density; the reset below then recomputes it from the fixtures.
    mass_ = mass > 0 ? mass : 0;
    if (!body_) return;
    if (mass_ > 0) ApplyMass();
    else body_->ResetMassData();
}

Vec2 Body::HeldVelocity(Vec2 v, float speed, float minVerticalFraction) {
    float len = v.Length();
    // Written as a negation so that a NaN length also returns v unchanged.
    if (!(len > 1e-6f)) return v;
    float vx = v.x / len, vy = v.y / len;
    float minV = minVerticalFraction;
    if (minV > 0 && std::fabs(vy) < minV) {
        // With v = (3, 0.01), speed 10 and fraction 0.05, vy is about 0.003 and is raised to 0.05.
        // Then h is about 0.9987, and the result is about (9.99, 0.5).
        vy = vy < 0 || vy == 0 ? -minV : minV;
        // Keeps the direction at length 1; the max guards the root when a caller passes a fraction
        // above 1.
        float h = std::sqrt(std::max(0.f, 1.f - vy * vy));
        vx = vx < 0 ? -h : h;
    }
    return {vx * speed, vy * speed};
}

void Body::SetConstantSpeed(float speed, float minVerticalFraction) {
    constantSpeed_ = speed > 0 ? speed : 0;
    // Capped below 1 so that some sideways motion is left.
    minVertical_ = Clamp(minVerticalFraction, 0.f, 0.99f);
    if (projectileSlot_ >= 0)
        if (auto* m = PhysicsModule::Instance()) m->projectiles().SetHeldSpeed(this, constantSpeed_, minVertical_);
    // Box2D moves a body at most b2_maxTranslation per step, whatever its velocity.
    float cap = b2_maxTranslation / 0.02f;
    // Only a warning: the speed is stored as given.
    if (constantSpeed_ > cap)
        Log::Warning("Body '" + name() + "': constant speed " + std::to_string(speed) +
                     " is above what a 0.02 s step can move (" + std::to_string(cap) + ")");
}

}  // namespace engine
