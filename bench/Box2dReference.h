#pragma once
// The raw Box2D side of the physics benches: the bodies the engine would build, made
// straight in a b2World with the game's bounce material, and the engine's speed hold, so
// every bench measures its reference the same way.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Body.h"

namespace bench {

// Restitution 1, friction 0 and no restitution threshold, as PhysicsMaterial::Bounce().
inline void Bounce(b2FixtureDef& fd) {
    fd.friction = 0;
    fd.restitution = 1;
    fd.restitutionThreshold = 0;
}

// A static box centred at (x, y), w by h.
inline b2Body* AddBox(b2World& world, float x, float y, float w, float h, b2Filter filter = {}, bool sensor = false) {
    b2BodyDef bd;
    bd.position.Set(x, y);
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(w / 2, h / 2);
    b2FixtureDef fd;
    fd.shape = &s;
    Bounce(fd);
    fd.isSensor = sensor;
    fd.filter = filter;
    b->CreateFixture(&fd);
    return b;
}

// A static round trigger.
inline b2Body* AddCircleSensor(b2World& world, float x, float y, float radius, b2Filter filter = {}) {
    b2BodyDef bd;
    bd.position.Set(x, y);
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape s;
    s.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &s;
    fd.isSensor = true;
    fd.filter = filter;
    b->CreateFixture(&fd);
    return b;
}

struct BallSetup {
    float radius = 0.1f;
    b2Filter filter{};
    bool fixedRotation = true;
    bool allowSleep = false;
};

// A dynamic ball with density 1: Box2D's default density of 0 leaves a dynamic body
// without mass, and in 2.4.1 such a body goes through static shapes (the "raw" world
// would measure an empty field).
inline b2Body* AddBall(b2World& world, b2Vec2 at, const BallSetup& setup) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = at;
    bd.fixedRotation = setup.fixedRotation;
    bd.allowSleep = setup.allowSleep;
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = setup.radius;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.density = 1;
    Bounce(fd);
    fd.filter = setup.filter;
    b->CreateFixture(&fd);
    return b;
}

inline b2Filter Filter(uint16 category, uint16 mask = 0xFFFF, int16 group = 0) {
    b2Filter f;
    f.categoryBits = category;
    f.maskBits = mask;
    f.groupIndex = group;
    return f;
}

// The engine's constant speed after a step: rescale, and nudge a near-level direction.
inline void HoldSpeed(b2Body* b, float speed, float minVertical) {
    const b2Vec2 v = b->GetLinearVelocity();
    if (!(v.LengthSquared() > 1e-12f)) return;
    const engine::Vec2 held = engine::Body::HeldVelocity({v.x, v.y}, speed, minVertical);
    b->SetLinearVelocity({held.x, held.y});
}

inline void HoldSpeed(const std::vector<b2Body*>& balls, float speed, float minVertical) {
    for (b2Body* b : balls) HoldSpeed(b, speed, minVertical);
}

}  // namespace bench
