#pragma once
// A shape on a game object that takes part in contacts and queries. The shape sits on the
// Body of its object or of the nearest ancestor; with no Body it gets a static body of its
// own that follows the transform. Triggers (isTrigger) report enter/stay/exit and never
// push; solid colliders report OnCollision and bounce.
//
// enabled() / SetEnabled() are the component's own switch: a disabled collider (or one on
// an inactive object) has no shape in the world at all. Switching off ends its overlaps
// silently: no exit, no stay, and contacts already buffered for it are dropped.
//
// The shape is built from the transform's scale, the object's layer and the settings below
// when the collider is enabled; changing a setting rebuilds it (which also counts as new
// contacts). After changing the scale or layer of a live object, call Refresh().
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Body;
class PhysicsModule;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& m);

    // The Body this collider moves with; null for a collider with its own static body
    // (or one not in the world).
    Body* attachedBody() const { return body_; }
    // True while the shape is in the world and takes part in contacts.
    bool inWorld() const { return fixture_ != nullptr || onProjectile_; }
    // Rebuilds the shape from the current transform scale and layer.
    void Refresh();

    // The layer the shape was built on.
    int layer() const { return layer_; }

    // Engine-internal.
    b2Fixture* fixture() const { return fixture_; }
    std::uint32_t serial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fills the shape in the body's frame: center and angle (radians) place the collider's
    // transform, scale is its lossy scale. Returns the shape to copy into the fixture.
    virtual const b2Shape* MakeShape(Vec2 center, float angle, Vec2 scale) = 0;

private:
    friend class Body;
    friend class PhysicsModule;
    void QueueBuild();
    void Build();   // module Flush only
    void BuildOnProjectile(Body* want);
    void Unbind();  // removes the fixture (and the own static body), ends all overlaps

    bool isTrigger_ = false;
    Vec2 offset_{};
    PhysicsMaterial material_{};

    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body of a collider without a Body
    Body* body_ = nullptr;
    std::uint32_t serial_ = 0;   // identifies the current fixture; 0 = none
    int layer_ = 0;              // the object's layer when the shape was built
    bool queued_ = false;
    bool onProjectile_ = false;  // the circle of a projectile body: no fixture, swept by the module
    int ownIndex_ = -1;          // slot in the module's list of own static bodies
    Vec2 lastPos_{};             // own static body: pose last written to it
    float lastRot_ = 0;
};

}  // namespace engine
