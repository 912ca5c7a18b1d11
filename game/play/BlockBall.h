#pragma once
// The extra-ball pickup: a trigger that balls pass through. The first ball to touch it
// collects it; it drops to the launcher line and, when the volley is over, adds one ball
// to every later volley.
#include <algorithm>
#include <cstdint>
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
    static bool SegmentTouches(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, float reach) {
        const engine::Vec2 ab = b - a;
        const float len2 = ab.SqrLength();
        float t = len2 > 1e-12f ? engine::Vec2::Dot(c - a, ab) / len2 : 0.f;
        t = std::clamp(t, 0.f, 1.f);
        const engine::Vec2 nearest = a + ab * t;
        return (c - nearest).SqrLength() <= reach * reach;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Unlist(); }
    void OnUpdate() override;

private:
    void Unlist();
    bool Listed() const;
    static void PlaceSpots();
    static inline std::vector<engine::Ref<BlockBall>> collectable_;  // in play and not yet collected

    // Where each listed pickup is, as the balls of one physics step see it. Pickups move
    // in routines and tweens, between steps, never while the balls' fixed updates run: so
    // they are placed once a step (and again when the list changes), not once per ball.
    struct Spot {
        engine::Vec2 at;
        float reach = 0;  // the trigger's radius in the world
        bool live = false;
    };
    static inline std::vector<Spot> spots_;  // per entry of collectable_
    static inline std::uint64_t spotsStep_ = 0;
    static inline bool spotsValid_ = false;
    float pulse_ = 0;
};

}  // namespace game
