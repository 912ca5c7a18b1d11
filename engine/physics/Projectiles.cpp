/*
 * Moves the listed bodies as swept circles and turns what they touch into contacts. Step closes
 * gaps in the list, refreshes the grid and moves each entry, which fills bounces_ and marks
 * overlaps as fresh or ended. Deliver turns those marks into trigger calls, and EndDelivery drops
 * or resets them, so it has to run before the next Step. A body finds its entry through
 * projectileSlot_, so whatever moves an entry must write the slot as well.
 */
#include "engine/physics/Projectiles.h"

#include <algorithm>
#include <utility>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

constexpr float kLeaveSurface = 1e-5f;  // a bounce leaves the circle this far off the surface

inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace

// --- the list -----------------------------------------------------------------------

Projectiles::Entry* Projectiles::EntryOf(const Body* b) {
    // A negative slot means the body is not listed. The pointer holds only until Add grows
    // entries_ or a removal swaps entries.
    return b->projectileSlot_ >= 0 ? &entries_[static_cast<size_t>(b->projectileSlot_)] : nullptr;
}
const Projectiles::Entry* Projectiles::EntryOf(const Body* b) const {
    return b->projectileSlot_ >= 0 ? &entries_[static_cast<size_t>(b->projectileSlot_)] : nullptr;
}

bool Projectiles::Has(const Body* b) const { return b->projectileSlot_ >= 0; }

void Projectiles::Add(Body* b) {
    if (b->projectileSlot_ >= 0) return;
    // Entries past count_ are spare ones; a new one is built only when none is left. Everything in
    // a reused entry is reset below except the room its overlaps already have.
    if (count_ == entries_.size()) {
        entries_.emplace_back();
        entries_.back().overlaps.reserve(kOverlapRoom);
    }
    Entry& e = entries_[count_];
    e.body = b;
    e.circle = nullptr;
    e.radius = 0;
    e.velocity = {};
    e.transform = b->transform();
    e.heldSpeed = b->constantSpeed();
    e.minVertical = b->minVerticalFraction();
    e.overlaps.clear();
    b->projectileSlot_ = static_cast<int>(count_++);
}

// Removal keeps the order of the others while handlers run (the entry stays, empty) and
// swaps the last one in otherwise; either way the order only follows adds and removes.
void Projectiles::Remove(Body* b) {
    if (b->projectileSlot_ < 0) return;
    const size_t i = static_cast<size_t>(b->projectileSlot_);
    b->projectileSlot_ = -1;
    entries_[i].body = nullptr;
    if (delivering_) {
        holes_ = true;
        return;
    }
    --count_;
    if (i != count_) {
        // A swap, so that the removed entry keeps its overlap room as a spare. With five entries
        // and i = 1, count_ is now 4: entry 4 moves to 1, its body gets slot 1, and the removed
        // entry waits at 4.
        std::swap(entries_[i], entries_[count_]);
        if (Body* moved = entries_[i].body) moved->projectileSlot_ = static_cast<int>(i);
    }
    entries_[count_].circle = nullptr;
    entries_[count_].overlaps.clear();
}

// Closes the gaps and keeps the order, with j as the next place to fill. From A, empty, C: C is
// swapped into place 1 and gets slot 1, the empty entry ends up at 2, and count_ becomes 2.
void Projectiles::Compact() {
    if (!holes_) return;
    holes_ = false;
    size_t j = 0;
    for (size_t i = 0; i < count_; ++i) {
        if (!entries_[i].body) continue;
        if (i != j) std::swap(entries_[i], entries_[j]);
        entries_[j].body->projectileSlot_ = static_cast<int>(j);
        ++j;
    }
    for (size_t k = j; k < count_; ++k) {
        entries_[k].circle = nullptr;
        entries_[k].overlaps.clear();
    }
    count_ = j;
}

void Projectiles::Forget() {
    for (size_t i = 0; i < count_; ++i)
        if (Body* b = entries_[i].body) b->Forget();
    // Spare entries are cleared as well, but the entries themselves and their overlap room stay
    // allocated for the next bodies.
    for (Entry& e : entries_) {
        e.body = nullptr;
        e.circle = nullptr;
        e.overlaps.clear();
    }
    count_ = 0;
    holes_ = false;
    bounces_.clear();
}

// --- a body's circle and velocity --------------------------------------------------------

bool Projectiles::Bind(Body* b, Collider* circle, float radius) {
    Entry* e = EntryOf(b);
    // Refused for a body that is not listed and for one that already has a circle, even the same
    // one: a new radius needs an Unbind first.
    if (!e || e->circle) return false;
    e->circle = circle;
    e->radius = radius;
    e->overlaps.clear();
    return true;
}

void Projectiles::Unbind(Body* b, Collider* circle) {
    Entry* e = EntryOf(b);
    // Unbinding a circle other than the bound one changes nothing, so the current circle keeps its
    // overlaps.
    if (!e || e->circle != circle) return;
    e->circle = nullptr;
    e->overlaps.clear();  // its overlaps end silently
}

// For a body that is not listed the getters give null or zero, and the setters do nothing.
Collider* Projectiles::circle(const Body* b) const {
    const Entry* e = EntryOf(b);
    return e ? e->circle : nullptr;
}
float Projectiles::radius(const Body* b) const {
    const Entry* e = EntryOf(b);
    return e ? e->radius : 0.f;
}
Vec2 Projectiles::velocity(const Body* b) const {
    const Entry* e = EntryOf(b);
    return e ? e->velocity : Vec2{};
}
void Projectiles::SetVelocity(Body* b, Vec2 v) {
    if (Entry* e = EntryOf(b)) e->velocity = v;
}
void Projectiles::SetHeldSpeed(Body* b, float speed, float minVerticalFraction) {
    if (Entry* e = EntryOf(b)) {
        e->heldSpeed = speed;
        e->minVertical = minVerticalFraction;
    }
}

// --- the step ---------------------------------------------------------------------------

void Projectiles::Step(b2World& world, float dt, const std::uint32_t* layerRows) {
    // Emptied before the early return, so that a step without projectiles does not leave the
    // previous step's bounces to be read again.
    bounces_.clear();
    // An entry emptied during delivery may still hold its old circle and transform, which Move
    // would use, so the gaps have to go first.
    Compact();
    if (count_ == 0) return;
    grid_.Rebuild(world);
    for (size_t i = 0; i < count_; ++i) Move(entries_[i], dt, layerRows);
}

// Straight until the circle touches a solid, reflect exactly there, go on with the rest
// of the step; a wedged ball (8 bounces in one step) waits for the next step.
void Projectiles::Move(Entry& e, float dt, const std::uint32_t* layerRows) {
    Collider* circle = e.circle;
    if (!circle) return;
    Transform* t = e.transform;
    // The parent does not move while the ball does: its pose serves for reading and writing.
    const Transform* parent = t->parent();
    const Transform::Pose parentPose = parent ? parent->pose() : Transform::Pose{};
    const Vec3 start = parent ? Transform::Place(parentPose, t->localPosition()) : t->localPosition();
    Vec2 p = start.xy();
    const float r = e.radius;
    Vec2 v = e.velocity;
    const float speed = v.Length();
    const float move = speed * dt;
    // The layer wraps at 32, so layerRows must have 32 rows, each the mask of layers that this one
    // meets.
    const std::uint32_t mask = layerRows[static_cast<unsigned>(circle->layer()) & 31u];
    // One gather serves all bounces of the step, since the whole path is no longer than move, and
    // the margin takes up the small pushes off surfaces. At speed 10, dt 0.02 and r 0.1 the reach
    // is 0.2 + 0.1 + 0.05 = 0.35.
    const float reach = move + r + kGatherMargin;
    solver_.Gather(grid_, p - Vec2{reach, reach}, p + Vec2{reach, reach}, mask);
    // A ball at rest skips the sweep, and with it a division by zero speed, but still looks for
    // overlaps below, as a trigger may have come to it.
    if (move > 0) {
        Vec2 dir = v / speed;
        float rest = move;
        for (int bounce = 0; rest > 0; ++bounce) {
            if (bounce == kMaxBouncesPerStep) break;
            const Vec2 m = dir * rest;
            ProjectileSolver::Hit hit;
            if (!solver_.FirstHit(p, m, r, hit)) {
                p += m;
                break;
            }
            p += m * hit.t;
            const Vec2 n = hit.normal;
            ContactEvent c{};
            c.kind = ContactEvent::Kind::Collision;
            c.a = circle;
            c.b = hit.shape->collider;
            c.sa = circle->serial();
            c.sb = hit.shape->collider->serial();
            c.contact = nullptr;
            // The hit's normal points towards the circle, so the touching point lies r back along
            // it. The event's normal is turned round to point from a to b, and va is the velocity
            // before the reflection.
            c.point = p - n * r;
            c.normal = -n;
            c.va = dir * speed;
            c.vb = V(hit.shape->fixture->GetBody()->GetLinearVelocityFromWorldPoint({c.point.x, c.point.y}));
            bounces_.push_back(c);
            dir = sweep::Reflect(dir, n);
            p += n * kLeaveSurface;
            // What is left of the move goes on in the new direction: with rest 0.5 and a touch at
            // t = 0.4, 0.3 remains. A touch at t = 1 leaves nothing and ends the loop.
            rest *= 1 - hit.t;
        }
        v = dir * speed;
        // The bounces above all ran at the speed the step began with; a held speed shows only from
        // the next move on.
        if (e.heldSpeed > 0) v = Body::HeldVelocity(v, e.heldSpeed, e.minVertical);
        e.velocity = v;
        if (!parent) t->SetLocalPosition({p.x, p.y, start.z});
        else t->SetLocalPosition(Transform::Unplace(parentPose, {p.x, p.y, start.z}));
    }
    // p is still inside the gathered box, so the sensors gathered for the move are enough here.
    FindOverlaps(e, p);
}

// The triggers the circle overlaps where it ends the step: new ones are fresh, the ones
// no longer overlapped end.
void Projectiles::FindOverlaps(Entry& e, Vec2 p) {
    // Every overlap starts unseen, and those that no sensor shape confirms are ended by the last
    // loop. A collider with several sensor shapes has one overlap, which lasts while any of them
    // is touched.
    for (auto& o : e.overlaps) o.seen = false;
    for (const ProjectileSolver::Shape* s : solver_.sensors()) {
        if (!s->Overlaps(p, e.radius)) continue;
        Collider* c = s->collider;
        bool known = false;
        for (auto& o : e.overlaps)
            if (o.otherSerial == c->serial() && o.other.Get() == c) {
                o.seen = known = true;
                break;
            }
        if (!known) {
            // Fresh, not ended and already seen; if it were unseen, the loop below would end it in
            // the step it began.
            e.overlaps.push_back({c, c->serial(), true, false, true});
            anyOverlaps_ = true;
        }
    }
    for (auto& o : e.overlaps)
        if (!o.seen) o.ended = true;
}

// --- delivery -----------------------------------------------------------------------------

int Projectiles::Deliver(Phase phase) {
    int delivered = 0;
    if (!anyOverlaps_) return delivered;
    // Index loops: a handler may add or remove projectiles (the list may move in memory).
    for (size_t i = 0; i < count_; ++i) {
        Body* b = entries_[i].body;
        Collider* circle = b ? entries_[i].circle : nullptr;
        if (!circle || entries_[i].overlaps.empty()) continue;
        Ref<Collider> self(circle);
        const std::uint32_t selfSerial = circle->serial();
        for (size_t k = 0; k < entries_[i].overlaps.size(); ++k) {
            // A copy, because a handler may add a projectile and so move entries_, or clear this
            // very list.
            const Overlap o = entries_[i].overlaps[k];
            // A fresh overlap gets only Enter, and its first Stay comes a step later; an ended one
            // gets Exit and no Stay.
            const bool due = phase == Phase::Enter ? o.fresh : phase == Phase::Stay ? !o.fresh && !o.ended : o.ended;
            // Asked again for each overlap, since an earlier handler may have destroyed either
            // collider. The count is of overlaps, not of calls.
            if (!due || !LiveCollider(self, selfSerial) || !LiveCollider(o.other, o.otherSerial)) continue;
            ++delivered;
            if (phase == Phase::Enter) {
                SendContact(self, o.other, Component::kTriggerEnterCall, [](Component* c, Collider* x) { c->OnTriggerEnter(x); });
                SendContact(o.other, self, Component::kTriggerEnterCall, [](Component* c, Collider* x) { c->OnTriggerEnter(x); });
            } else if (phase == Phase::Stay) {
                SendContact(self, o.other, Component::kTriggerStayCall, [](Component* c, Collider* x) { c->OnTriggerStay(x); });
                SendContact(o.other, self, Component::kTriggerStayCall, [](Component* c, Collider* x) { c->OnTriggerStay(x); });
            } else {
                SendContact(self, o.other, Component::kTriggerExitCall, [](Component* c, Collider* x) { c->OnTriggerExit(x); });
                SendContact(o.other, self, Component::kTriggerExitCall, [](Component* c, Collider* x) { c->OnTriggerExit(x); });
            }
            // A handler may have switched this body off or removed it: its list is gone.
            if (count_ <= i || entries_[i].body != b || entries_[i].circle != circle) break;
        }
    }
    return delivered;
}

// Ended overlaps and those of colliders switched off go; the rest are old from now on.
void Projectiles::EndDelivery() {
    delivering_ = false;
    bool any = false;
    for (size_t i = 0; anyOverlaps_ && i < count_; ++i) {
        Entry& e = entries_[i];
        if (!e.body) continue;
        // An overlap whose other collider is no longer live goes without an Exit, as Deliver skips
        // it too.
        std::erase_if(e.overlaps, [&](const Overlap& o) {
            return o.ended || !e.circle || !LiveCollider(o.other, o.otherSerial);
        });
        for (auto& o : e.overlaps) o.fresh = false;
        any = any || !e.overlaps.empty();
    }
    anyOverlaps_ = any;
    // Runs after delivering_ is off and no index loop is under way, so entries may change places
    // again.
    Compact();
}

}  // namespace engine
