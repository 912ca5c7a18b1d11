/*
 * Runs the Box2D world and turns its callbacks into calls on components. Colliders wait in a queue
 * until Flush builds them; a step then pushes moved transforms in, simulates, writes poses back,
 * moves the projectiles and delivers contacts. Callbacks during the step only buffer events, and
 * pairs_ carries trigger overlaps from one step to the next. The last pose seen on each side is
 * remembered, so that a move by code and a move by the simulation can be told apart. Queries flush
 * first and read the same world.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

PhysicsModule* g_instance = nullptr;

// A fixture's user data holds its Collider as an integer; zero comes back as null, which the
// callers check.
inline Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// The serial noted with a contact is compared as well as the reference, so a contact belongs to
// one particular serial of its collider.
inline Collider* Live(const Ref<Collider>& r, std::uint32_t serial) { return LiveCollider(r, serial); }

}  // namespace

PhysicsModule::PhysicsModule() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    events_.reserve(256);
    pairs_.reserve(256);
    queue_.reserve(64);
    queueWork_.reserve(64);
    // Noting the current version here means the first Flush refilters only if the matrix changes
    // after this point.
    layersVersion_ = Layers::Version();
    // Can be held for good: the rows are changed in place and their address stays the same.
    layerRows_ = Layers::Rows();
    g_instance = this;
}

PhysicsModule::~PhysicsModule() {
    Shutdown();
    if (g_instance == this) g_instance = nullptr;
}

PhysicsModule* PhysicsModule::Instance() { return g_instance; }

void PhysicsModule::Shutdown() {
    // A second call ends here, as when the destructor follows an explicit Shutdown.
    if (!world_) return;
    // Components normally went with the world reset; anything left forgets its Box2D parts.
    for (Body* b : std::vector<Body*>(bodies_)) b->Forget();
    // The pointers into Box2D are dropped before world_.reset() frees what they point to. The loop
    // runs over a copy, so it does not depend on own_ staying unchanged.
    for (Collider* c : std::vector<Collider*>(own_)) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->ownIndex_ = -1;
        c->serial_ = 0;
    }
    projectiles_.Forget();
    for (auto& r : queue_)
        if (Collider* c = r.Get()) c->queued_ = false;
    bodies_.clear();
    active_.clear();
    own_.clear();
    queue_.clear();
    impulses_.clear();
    events_.clear();
    pairs_.clear();
    world_.reset();
    // A newer module may have taken over as the instance; that one is left in place.
    if (g_instance == this) g_instance = nullptr;
}

Vec2 PhysicsModule::gravity() const { return world_ ? V(world_->GetGravity()) : Vec2{}; }
void PhysicsModule::SetGravity(Vec2 g) {
    if (world_) world_->SetGravity({g.x, g.y});
}

bool PhysicsModule::continuous() const { return world_ && world_->GetContinuousPhysics(); }
void PhysicsModule::SetContinuous(bool on) {
    if (world_) world_->SetContinuousPhysics(on);
}

// --- registries ---------------------------------------------------------------------

void PhysicsModule::AddBody(Body* b) {
    // The body stores its own slot, which lets RemoveBody find it without a search.
    b->allIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
}
void PhysicsModule::RemoveBody(Body* b) {
    if (b->allIndex_ < 0) return;
    // The last entry fills the gap, so removal takes constant time but does not keep the order:
    // taking slot 1 out of five moves slot 4 to slot 1.
    Body* last = bodies_.back();
    bodies_[b->allIndex_] = last;
    last->allIndex_ = b->allIndex_;
    bodies_.pop_back();
    // Must come after the line that renumbers last, because b may itself be the last entry.
    b->allIndex_ = -1;
}
void PhysicsModule::AddActive(Body* b) {
    // An index of -1 means not listed, so adding twice keeps a single entry.
    if (b->activeIndex_ >= 0) return;
    b->activeIndex_ = static_cast<int>(active_.size());
    active_.push_back(b);
}
void PhysicsModule::RemoveActive(Body* b) {
    if (b->activeIndex_ < 0) return;
    Body* last = active_.back();
    active_[b->activeIndex_] = last;
    last->activeIndex_ = b->activeIndex_;
    active_.pop_back();
    b->activeIndex_ = -1;
}
void PhysicsModule::AddOwn(Collider* c) {
    c->ownIndex_ = static_cast<int>(own_.size());
    own_.push_back(c);
}
void PhysicsModule::RemoveOwn(Collider* c) {
    if (c->ownIndex_ < 0) return;
    Collider* last = own_.back();
    own_[c->ownIndex_] = last;
    last->ownIndex_ = c->ownIndex_;
    own_.pop_back();
    c->ownIndex_ = -1;
}

// --- the step ---------------------------------------------------------------------

void PhysicsModule::Flush() {
    // Box2D forbids creating or changing bodies while it is stepping, so work asked for then stays
    // queued for a later Flush.
    if (!world_ || world_->IsLocked()) return;
    if (Layers::Version() != layersVersion_) Refilter();
    while (!queue_.empty()) {
        // Anything queued during a Build lands in the other vector and is taken by the next pass,
        // so this loop's vector does not grow under it. Swapping also keeps both buffers'
        // capacity.
        queueWork_.swap(queue_);
        for (auto& r : queueWork_)
            if (Collider* c = r.Get()) {
                c->queued_ = false;
                c->Build();
            }
        queueWork_.clear();
    }
    // Impulses come after the builds, so that colliders waiting in the queue exist before a body
    // is pushed.
    if (!impulses_.empty()) {
        for (auto& r : impulses_)
            if (Body* b = r.Get()) b->ApplyPending();
        impulses_.clear();
    }
}

void PhysicsModule::Refilter() {
    layersVersion_ = Layers::Version();
    // Refilter only marks existing contacts for another filter check and touches the proxies so
    // new pairs can form; the effect comes with the next world step.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsModule::SyncTransforms() {
    // Builds first, so that colliders still waiting are in the lists that get their transforms
    // pushed.
    Flush();
    PushTransforms();
}

void PhysicsModule::PushTransforms() {
    for (Body* b : active_) {
        const Transform* t = b->transform();
        Vec3 p = t->position();
        float r = t->rotation();
        // Exact comparison is meant: WriteBack stores what it wrote, so a difference shows that
        // something else moved the transform. Without this test each step would teleport every
        // body.
        if (p.x == b->lastPos_.x && p.y == b->lastPos_.y && r == b->lastRot_) continue;
        float a = r * kDeg2Rad;
        b->body_->SetTransform({p.x, p.y}, a);
        b->lastPos_ = {p.x, p.y};
        b->lastRot_ = r;
        // Noted as Box2D's pose too, so WriteBack does not take this teleport for simulated
        // motion.
        b->lastB2Pos_ = {p.x, p.y};
        b->lastB2Angle_ = a;
    }
    for (Collider* c : own_) {
        const Transform* t = c->transform();
        Vec3 p = t->position();
        float r = t->rotation();
        if (p.x == c->lastPos_.x && p.y == c->lastPos_.y && r == c->lastRot_) continue;
        c->ownBody_->SetTransform({p.x, p.y}, r * kDeg2Rad);
        c->lastPos_ = {p.x, p.y};
        c->lastRot_ = r;
    }
}

void PhysicsModule::WriteBack() {
    for (Body* b : active_) {
        if (b->type_ == BodyType::Static) continue;
        b2Body* bb = b->body_;
        // A sleeping body is not being moved by the simulation, so it has nothing to write back.
        if (!bb->IsAwake()) continue;
        const b2Vec2& p = bb->GetPosition();
        Transform* t = b->transform();
        if (p.x != b->lastB2Pos_.x || p.y != b->lastB2Pos_.y) {
            b->lastB2Pos_ = {p.x, p.y};
            // Without a parent, local and world position are the same, so the value written can be
            // remembered as it is.
            if (!t->parent()) {
                t->SetLocalPosition({p.x, p.y, t->localPosition().z});
                b->lastPos_ = {p.x, p.y};
            } else {
                t->SetPosition({p.x, p.y, t->position().z});
                // Going through the parent's transform can round the value. Reading it back keeps
                // the next PushTransforms from seeing a move that nobody made.
                b->lastPos_ = t->position().xy();
            }
        }
        float a = bb->GetAngle();
        if (a != b->lastB2Angle_) {
            b->lastB2Angle_ = a;
            t->SetRotation(a * kRad2Deg);
            // Read back for the same reason, after the change from radians to degrees.
            b->lastRot_ = t->rotation();
        }
        if (b->constantSpeed_ > 0) {
            b2Vec2 v = bb->GetLinearVelocity();
            // Squared, so this is a speed of about 1e-6; a body at rest has no direction in which
            // to hold a speed.
            if (v.LengthSquared() > 1e-12f) {
                Vec2 held = Body::HeldVelocity({v.x, v.y}, b->constantSpeed_, b->minVertical_);
                bb->SetLinearVelocity({held.x, held.y});
            }
        }
    }
}

void PhysicsModule::FixedStep(float dt) {
    if (!world_) return;
    // Order matters: new fixtures must exist and code's moves must be in the world before it is
    // stepped, and WriteBack must run before handlers read any transform.
    Flush();
    PushTransforms();
    events_.clear();
    // Box2D also calls the listener when a fixture or body is removed outside a step; this flag
    // tells those calls apart.
    inStep_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    inStep_ = false;
    WriteBack();
    projectiles_.Step(*world_, dt, layerRows_);
    Deliver();
}

// --- contacts ---------------------------------------------------------------------

// Called for every new broad-phase pair, so it reads only the fixtures: their filter's
// categoryBits hold the layer index (Box2D's 16 category bits are too few for 32 layers).
bool PhysicsModule::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    unsigned la = fa->GetFilterData().categoryBits, lb = fb->GetFilterData().categoryBits;
    // For layers 3 and 7 this is bit 7 of row 3. The matrix is symmetric, so one row is enough,
    // and masking with 31 keeps the index inside the table.
    return (layerRows_[la & 31u] >> (lb & 31u)) & 1u;
}

void PhysicsModule::BeginContact(b2Contact* contact) {
    if (!inStep_) return;  // contacts ended by our own removals are handled by the remover
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    Event e{};
    e.a = a;
    e.b = b;
    // Delivery comes later, when a collider may have been switched off, so its present serial is
    // kept for comparison.
    e.sa = a->serial_;
    e.sb = b->serial_;
    // Serves as an identity that pairs an end with its begin; Deliver compares the pointer without
    // following it.
    e.contact = contact;
    if (fa->IsSensor() || fb->IsSensor()) {
        e.kind = Kind::TriggerBegin;
    } else {
        e.kind = Kind::Collision;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        // Two contact points give their midpoint, so (0,1) and (0,3) become (0,2); with none, the
        // point halfway between the bodies' centres stands in.
        b2Vec2 p = n >= 2 ? 0.5f * (wm.points[0] + wm.points[1])
                 : n == 1 ? wm.points[0]
                          : 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
        e.point = V(p);
        e.normal = V(wm.normal);
        // Taken now, before the solver answers this contact; at delivery these would be the speeds
        // after the bounce. Velocity at the point includes the body's spin.
        e.va = V(fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
        e.vb = V(fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
    events_.push_back(e);
}

void PhysicsModule::EndContact(b2Contact* contact) {
    if (!inStep_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Solid contacts are reported once, at their start, so only sensor contacts need an end.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    Event e{};
    e.kind = Kind::TriggerEnd;
    e.a = a;
    e.b = b;
    e.sa = a->serial_;
    e.sb = b->serial_;
    e.contact = contact;
    events_.push_back(e);
}

void PhysicsModule::DeliverCollision(const Event& e) {
    if (!Live(e.a, e.sa) || !Live(e.b, e.sb)) return;
    ++counts_.collisions;
    // The normal runs from a to b, so it is reversed for a, and each side gets its own velocity
    // relative to the other. If a falls at (0,-5) onto a resting b, a is told (0,-5) and b (0,5).
    Collision ca{nullptr, e.point, -e.normal, e.va - e.vb};
    SendContact(e.a, e.b, Component::kCollisionCall, [&](Component* c, Collider* o) { ca.other = o; c->OnCollision(ca); });
    Collision cb{nullptr, e.point, e.normal, e.vb - e.va};
    SendContact(e.b, e.a, Component::kCollisionCall, [&](Component* c, Collider* o) { cb.other = o; c->OnCollision(cb); });
}

void PhysicsModule::Deliver() {
    counts_ = {};
    projectiles_.BeginDelivery();
    // Trigger begin/end update the overlap table first; no user code runs here.
    for (const Event& e : events_) {
        if (e.kind == Kind::TriggerBegin) {
            // Starts fresh and not ended. If it ends within the same step it becomes both, and
            // gets an enter and an exit but no stay.
            pairs_.push_back({e.a, e.b, e.sa, e.sb, e.contact, true, false});
        } else if (e.kind == Kind::TriggerEnd) {
            // Searches from the newest pair back, and skips ended ones, because Box2D can reuse a
            // contact's address for a later contact.
            for (size_t i = pairs_.size(); i-- > 0;) {
                Pair& p = pairs_[i];
                if (p.contact == e.contact && p.sa == e.sa && p.sb == e.sb && !p.ended) {
                    p.ended = true;
                    break;
                }
            }
        }
    }
    // Index loops: handlers may not add events or pairs, but may invalidate any of them.
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].kind == Kind::Collision) DeliverCollision(events_[i]);
    const std::vector<Event>& bounces = projectiles_.bounces();
    for (size_t i = 0; i < bounces.size(); ++i) DeliverCollision(bounces[i]);
    // Evaluated again before each pair, since a handler that has just run may have switched off a
    // collider in a later one.
    auto live = [](const Pair& p) { return Live(p.a, p.sa) && Live(p.b, p.sb); };
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (!pairs_[i].fresh || !live(pairs_[i])) continue;
        ++counts_.enters;
        // Copied out, so both calls use the same two colliders whatever the first handler does.
        Pair p = pairs_[i];
        SendContact(p.a, p.b, Component::kTriggerEnterCall, [](Component* c, Collider* o) { c->OnTriggerEnter(o); });
        SendContact(p.b, p.a, Component::kTriggerEnterCall, [](Component* c, Collider* o) { c->OnTriggerEnter(o); });
    }
    counts_.enters += projectiles_.Deliver(Projectiles::Phase::Enter);
    for (size_t i = 0; i < pairs_.size(); ++i) {
        // An overlap that begins in step 10 and ends in step 13 gets its enter in 10, stays in 11
        // and 12, and its exit in 13.
        if (pairs_[i].fresh || pairs_[i].ended || !live(pairs_[i])) continue;
        ++counts_.stays;
        Pair p = pairs_[i];
        SendContact(p.a, p.b, Component::kTriggerStayCall, [](Component* c, Collider* o) { c->OnTriggerStay(o); });
        SendContact(p.b, p.a, Component::kTriggerStayCall, [](Component* c, Collider* o) { c->OnTriggerStay(o); });
    }
    counts_.stays += projectiles_.Deliver(Projectiles::Phase::Stay);
    for (size_t i = 0; i < pairs_.size(); ++i) {
        // A pair with a collider that is no longer live gets no exit here and is dropped by the
        // compaction below.
        if (!pairs_[i].ended || !live(pairs_[i])) continue;
        ++counts_.exits;
        Pair p = pairs_[i];
        SendContact(p.a, p.b, Component::kTriggerExitCall, [](Component* c, Collider* o) { c->OnTriggerExit(o); });
        SendContact(p.b, p.a, Component::kTriggerExitCall, [](Component* c, Collider* o) { c->OnTriggerExit(o); });
    }
    counts_.exits += projectiles_.Deliver(Projectiles::Phase::Exit);
    projectiles_.EndDelivery();
    // Ended overlaps and those of colliders switched off go; the rest are old from now on.
    size_t j = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.ended || !live(p)) continue;
        p.fresh = false;
        // Survivors slide down in order: with slot 1 of four ended, slots 2 and 3 move to 1 and 2
        // and the size becomes 3.
        if (i != j) pairs_[j] = p;
        ++j;
    }
    pairs_.resize(j);
    events_.clear();
}

// --- queries ----------------------------------------------------------------------

namespace {

// Box2D does not report fixtures in order of distance. Since each accepted hit shortens the ray,
// the last one stored is the nearest.
struct NearestRay : b2RayCastCallback {
    std::uint32_t mask;
    bool triggers;
    Collider* best = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
        Collider* c = ColliderOf(f);
        // A collider waiting to be destroyed may still have its fixture in the world, so it is
        // filtered out here. A layer out of range has no bit and matches no mask.
        if (!c || c->IsDestroyRequested() || !(Layers::Bit(c->layer()) & mask) || (f->IsSensor() && !triggers))
            return -1.f;  // ignore this fixture, go on
        best = c;
        point = p;
        normal = n;
        fraction = fr;
        return fr;  // clip the ray here: only nearer hits are reported from now on
    }
};

struct OverlapQuery : b2QueryCallback {
    const b2Shape* shape;
    b2Transform xf;
    std::uint32_t mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = ColliderOf(f);
        if (!c || c->IsDestroyRequested() || !(Layers::Bit(c->layer()) & mask) || (f->IsSensor() && !triggers))
            return true;
        // The world query compares only bounding boxes, which may overlap where the shapes do not,
        // so the shapes themselves are tested here.
        if (b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out->push_back(c);
        return true;
    }
};

}  // namespace

std::optional<RayHit> PhysicsModule::RayCast(Vec2 origin, Vec2 dir, float distance, std::uint32_t mask) {
    if (!world_) return std::nullopt;
    float len = dir.Length();
    // Written as negated comparisons so that NaN is rejected too.
    if (!(len > 1e-9f) || !(distance > 0) || !std::isfinite(distance) || !std::isfinite(len)) return std::nullopt;
    Flush();
    // With unit length, distance is in world units whatever the length of dir: (0,4) and distance
    // 10 end 10 above the origin, and a fraction of 0.25 is then 2.5.
    Vec2 d = dir / len;
    Vec2 end = origin + d * distance;
    NearestRay cb;
    cb.mask = mask;
    cb.triggers = queriesHitTriggers;
    world_->RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    if (!cb.best) return std::nullopt;
    RayHit h;
    h.point = V(cb.point);
    h.normal = V(cb.normal);
    h.fraction = cb.fraction;
    h.distance = cb.fraction * distance;
    h.collider = cb.best;
    return h;
}

std::optional<RayHit> PhysicsModule::CircleCast(Vec2 origin, Vec2 dir, float radius, float distance,
                                                std::uint32_t mask) {
    if (!world_) return std::nullopt;
    float len = dir.Length();
    if (!(len > 1e-9f) || !(distance > 0) || !(radius >= 0) || !std::isfinite(distance) || !std::isfinite(len) ||
        !std::isfinite(radius))
        return std::nullopt;
    Flush();
    const Vec2 d = dir / len;
    const Vec2 end = origin + d * distance;
    // The box must hold the whole swept circle. From (0,0) to (10,0) with radius 1 it spans -1 to
    // 11 by -1 to 1, plus the margin on each side.
    const float pad = radius + Projectiles::kGatherMargin;
    const Vec2 lo{std::min(origin.x, end.x) - pad, std::min(origin.y, end.y) - pad};
    const Vec2 hi{std::max(origin.x, end.x) + pad, std::max(origin.y, end.y) + pad};
    castSolver_.Gather(*world_, lo, hi, mask, false);
    ProjectileSolver::Hit hit;
    // The solver gets the full motion vector, so hit.t is a fraction of distance.
    if (!castSolver_.FirstHit(origin, d * distance, radius, hit)) return std::nullopt;
    RayHit h;
    h.fraction = hit.t;
    h.distance = hit.t * distance;
    h.normal = hit.normal;
    // Steps from the circle's centre at the hit back to its rim, against the normal. With radius
    // 1, moving right, t = 0.4 of 10 puts the centre at 4 and, with normal (-1,0), the touch at 5.
    h.point = origin + d * h.distance - hit.normal * radius;
    h.collider = hit.shape->collider;
    return h;
}

void PhysicsModule::OverlapShape(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask,
                                 std::vector<Collider*>& out) {
    out.clear();
    if (!world_) return;
    // Must come before the query, or colliders enabled since the last step would be missed.
    Flush();
    OverlapQuery q;
    q.shape = &shape;
    q.xf = xf;
    q.mask = mask;
    q.triggers = queriesHitTriggers;
    q.out = &out;
    b2AABB box;
    // The box is taken after the transform, so it covers a turned shape as well.
    shape.ComputeAABB(&box, xf, 0);
    world_->QueryAABB(&q, box);
}

void PhysicsModule::OverlapCircle(Vec2 center, float radius, std::uint32_t mask, std::vector<Collider*>& out) {
    // Catches zero, negative and NaN radii, and still clears out so that no old results remain.
    if (!(radius > 0)) {
        out.clear();
        return;
    }
    b2CircleShape s;
    s.m_radius = radius;
    b2Transform xf;
    xf.Set({center.x, center.y}, 0);
    OverlapShape(s, xf, mask, out);
}

void PhysicsModule::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t mask,
                               std::vector<Collider*>& out) {
    if (!(size.x > 0) || !(size.y > 0)) {
        out.clear();
        return;
    }
    b2PolygonShape s;
    // SetAsBox takes half sizes: a 4 by 2 box is passed as 2 and 1.
    s.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2Transform xf;
    xf.Set({center.x, center.y}, angleDegrees * kDeg2Rad);
    OverlapShape(s, xf, mask, out);
}

}  // namespace engine
