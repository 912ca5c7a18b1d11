/*
 * Puts a collider's shape into the physics world and takes it out again. Changes go through
 * QueueBuild, and Build later picks one of three homes: a fixture on the nearest Body, a fixture
 * on a static body of its own, or the circle of a projectile. Unbind undoes any of them and is run
 * before moving to another home. Each build takes a new serial_, by which contacts buffered for an
 * earlier shape are recognised as stale.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {
namespace {

// Counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Collider::~Collider() {
    if (fixture_ || ownBody_ || body_) Unbind();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    Refresh();
}

// Changes the fixture in place, so its serial and contacts survive, unlike the setters that call
// Refresh.
void Collider::SetMaterial(const PhysicsMaterial& m) {
    material_ = m;
    if (fixture_) {
        fixture_->SetFriction(m.friction);
        fixture_->SetRestitution(m.restitution);
        fixture_->SetRestitutionThreshold(m.restitutionThreshold);
        fixture_->SetDensity(m.density);
        if (body_) {
            // Box2D does not update the mass on SetDensity alone. The reset works from density, so
            // a fixed mass has to be put back afterwards.
            fixture_->GetBody()->ResetMassData();
            body_->ApplyMass();
        }
    }
}

void Collider::Refresh() {
    if (fixture_ || ownBody_) Unbind();
    QueueBuild();
}

void Collider::OnEnable() { QueueBuild(); }
void Collider::OnDisable() { Unbind(); }
void Collider::OnDestroy() { Unbind(); }

void Collider::QueueBuild() {
    PhysicsModule* m = PhysicsModule::Instance();
    // An inactive collider is not queued; OnEnable does that later. queued_ keeps it from being
    // entered twice.
    if (!m || queued_ || !isActiveAndEnabled() || IsDestroyRequested()) return;
    queued_ = true;
    m->queue_.emplace_back(this);
}

void Collider::Build() {
    PhysicsModule* m = PhysicsModule::Instance();
    if (!m || !m->world_ || !isActiveAndEnabled() || IsDestroyRequested()) return;
    Body* want = gameObject()->GetInParent<Body>();
    if (want && want->projectile_ && !want->body_) {
        BuildOnProjectile(want);
        return;
    }
    // The body has left projectile mode or the collider has a new parent, so the old circle goes
    // first.
    if (onProjectile_) Unbind();
    if (fixture_) {
        // With no Body both pointers are null, so ownBody_ must confirm that the fixture really
        // sits on its own static body.
        if (want == body_ && (want || ownBody_)) return;  // already where it belongs
        Unbind();
    }
    Transform* t = transform();
    b2Body* host = nullptr;
    const Transform* frame = nullptr;
    if (want) {
        // Nothing is lost by returning: Body::OnEnable queues its colliders again.
        if (!want->body_ || want->activeIndex_ < 0) return;  // inert until that body is in the world
        host = want->body_;
        frame = want->transform();
    } else {
        Vec3 p = t->position();
        float r = t->rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = r * kDeg2Rad;
        ownBody_ = m->world().CreateBody(&def);
        lastPos_ = {p.x, p.y};
        lastRot_ = r;
        m->AddOwn(this);
        host = ownBody_;
        frame = t;
    }
    Vec3 s3 = t->lossyScale();
    // Sizes use the absolute scale, but the offset below keeps the sign, so a mirrored object
    // mirrors its offset: offset (1, 0) at x scale -2 gives centre (-2, 0).
    Vec2 scale{std::fabs(s3.x), std::fabs(s3.y)};
    Vec2 center;
    float angle = 0;
    if (frame == t) {
        center = {offset_.x * s3.x, offset_.y * s3.y};
    } else {
        Vec3 wp = t->TransformPoint(Vec3(offset_));
        Vec3 bp = frame->position();
        float br = frame->rotation();
        // Turns the world distance back into the body's frame. For a body at (10, 0) turned 90
        // degrees and a collider at (10, 3), (0, 3) becomes (3, 0).
        center = Rotate(Vec2{wp.x - bp.x, wp.y - bp.y}, -br);
        angle = (t->rotation() - br) * kDeg2Rad;
    }
    const b2Shape* shape = MakeShape(center, angle, scale);
    if (!shape) {
        // Also removes the static body that may have been created above.
        Unbind();
        return;
    }
    int layer = gameObject()->layer();
    if (!Layers::Valid(layer)) {
        Log::Warning("Collider on '" + gameObject()->name() + "': layer " + std::to_string(layer) +
                     " is out of range; using Default");
        layer = 0;
    }
    layer_ = layer;
    b2FixtureDef fd;
    fd.shape = shape;
    fd.friction = material_.friction;
    fd.restitution = material_.restitution;
    fd.restitutionThreshold = material_.restitutionThreshold;
    fd.density = material_.density;
    fd.isSensor = isTrigger_;
    fd.filter.categoryBits = static_cast<std::uint16_t>(layer);  // the module's filter reads the layer here
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D copies the shape, so the subclass can refill the same member at the next build.
    fixture_ = host->CreateFixture(&fd);
    serial_ = m->NextSerial();
    if (want) {
        body_ = want;
        want->Attach(this);
        // Adding the fixture made Box2D recompute the mass from density; this restores a fixed
        // one.
        want->ApplyMass();
    }
}

// A projectile has one circle and no fixtures; the module sweeps it.
void Collider::BuildOnProjectile(Body* want) {
    if (onProjectile_ && body_ == want) return;
    if (fixture_ || ownBody_ || onProjectile_) Unbind();
    Projectiles& projectiles = PhysicsModule::Instance()->projectiles();
    // Checked after the Unbind above, so the collider leaves its old home even when the new one is
    // not ready.
    if (!projectiles.Has(want)) return;  // inert until that body is in the world
    // The first circle to be built wins; later ones stay out of the world.
    if (projectiles.circle(want)) {
        Log::Warning("Collider on '" + gameObject()->name() + "': a projectile body takes one circle; this one is ignored");
        return;
    }
    Transform* t = transform();
    Vec3 s3 = t->lossyScale();
    // Centre and angle are zero because the circle is always taken at the body's centre.
    const b2Shape* shape = MakeShape({}, 0, {std::fabs(s3.x), std::fabs(s3.y)});
    if (!shape || shape->GetType() != b2Shape::e_circle || isTrigger_) {
        Log::Warning("Collider on '" + gameObject()->name() + "': a projectile body needs a solid circle");
        return;
    }
    if (t != want->transform() || !(offset_ == Vec2{}))
        Log::Warning("Collider on '" + gameObject()->name() + "': a projectile's circle is taken at the body's centre");
    int layer = gameObject()->layer();
    layer_ = Layers::Valid(layer) ? layer : 0;
    onProjectile_ = true;
    body_ = want;
    serial_ = PhysicsModule::Instance()->NextSerial();
    want->Attach(this);
    projectiles.Bind(want, this, shape->m_radius);
}

// May be called repeatedly, as disable, destroy and the destructor all reach it; each part checks
// for something to remove.
void Collider::Unbind() {
    PhysicsModule* m = PhysicsModule::Instance();
    if (onProjectile_) {
        onProjectile_ = false;
        if (body_) {
            if (m) m->projectiles().Unbind(body_, this);  // its overlaps end silently
            body_->Detach(this);
            body_ = nullptr;
        }
        serial_ = 0;
        return;
    }
    // Without a world the Box2D objects are already gone, so their pointers are only cleared.
    bool world = m && m->world_;
    if (fixture_) {
        // Box2D reports EndContact for touching pairs here; the module ignores calls made
        // outside its step, and the serial change below drops the overlaps on our side.
        if (world) fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    if (ownBody_) {
        if (world) {
            m->RemoveOwn(this);
            // The fixture was removed first, since destroying the body would free it too.
            m->world().DestroyBody(ownBody_);
        }
        ownBody_ = nullptr;
        ownIndex_ = -1;
    }
    if (body_) {
        Body* b = body_;
        body_ = nullptr;
        b->Detach(this);
        // Removing the fixture changed the mass to that of the remaining shapes, so a fixed mass
        // is applied again.
        b->ApplyMass();
    }
    // LiveCollider compares serials, so contacts buffered under the old number are no longer
    // delivered.
    serial_ = 0;
}

}  // namespace engine
