#pragma once
// What the physics hands to components after a step, and how: a buffered contact, the
// check that both of its colliders may still take part, and the call to every component
// of one side. Box2D's contacts and the projectiles' bounces and overlaps go through these
// same rules (docs/physics.md, "Rules of delivery").
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class b2Contact;

namespace engine {

struct ContactEvent {
    enum class Kind : std::uint8_t { Collision, TriggerBegin, TriggerEnd };
    Kind kind;
    Ref<Collider> a, b;
    std::uint32_t sa, sb;       // the colliders' serials as the contact was found
    const b2Contact* contact;   // Box2D's; null for a projectile's bounce
    Vec2 point, normal;         // normal from a to b
    Vec2 va, vb;                // velocities at the point
};

// A collider that may still take part in contacts: alive, same shape, not being destroyed.
inline Collider* LiveCollider(const Ref<Collider>& r, std::uint32_t serial) {
    Collider* c = r.Get();
    return c && c->serial() == serial && !c->IsDestroyRequested() ? c : nullptr;
}

// Calls `call(component, otherCollider)` on each component of self's object that has the
// contact call `which`, stopping as soon as either collider or the object is gone from
// memory (a scene switch in a handler). Only a call can make them go, so they are looked
// at again after each one.
template <class Call>
void SendContact(const Ref<Collider>& self, const Ref<Collider>& other, Component::ContactCall which, Call&& call) {
    Collider* s = self.Get();
    if (!s) return;
    Ref<GameObject> go(s->gameObject());
    GameObject* g = nullptr;
    Collider* o = nullptr;
    bool called = true;
    for (size_t i = 0;; ++i) {
        if (called) {
            g = go.Get();
            o = other.Get();
            if (!g || !o || !self.Get()) return;
            called = false;
        }
        const auto& comps = g->components();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (c->IsDestroyRequested() || c->Lacks(which)) continue;
        call(c, o);
        called = true;
    }
}

}  // namespace engine
