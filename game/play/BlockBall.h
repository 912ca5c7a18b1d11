#pragma once
// The extra-ball pickup: a trigger that balls pass through. The first ball to touch it
// collects it; it drops to the launcher line and, when the volley is over, adds one ball
// to every later volley.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/play/BlockBase.h"

namespace engine {
class CircleShape;
class Collider;
class ParticleBurst;
}  // namespace engine

namespace game {

class BlockBall : public BlockBase {
public:
    engine::Ref<engine::ParticleBurst> fxLoop;  // the idle glow
    engine::Ref<engine::ParticleBurst> fxGet;   // the burst when collected
    engine::Ref<engine::CircleShape> trigger;

    void SetData(int health) override;
    void Reset() override {}

    void OnTriggerEnter(engine::Collider* other) override;
    // Collects the pickup for a ball; does nothing once it has been collected.
    void Collect();
    bool Collectable() const;

    // Pickups whose path test a ball's step from a to b (ball radius r) touches are
    // collected. Called by every flying ball once per physics step.
    static void Sweep(engine::Vec2 a, engine::Vec2 b, float r);
    // Whether a ball moving from a to b touches the circle (c, reach) on the way.
    static bool SegmentTouches(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, float reach);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Unlist(); }
    void OnUpdate() override;

private:
    void Unlist();
    bool Listed() const;
    static inline std::vector<engine::Ref<BlockBall>> collectable_;  // in play and not yet collected
    float pulse_ = 0;
};

}  // namespace game
