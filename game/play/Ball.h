#pragma once
// One ball of a volley. The launcher takes it from the pool at the launch point and
// starts it; from then on the physics moves it at a constant speed. Its own logic is
// about coming home: once it has bounced, touching the landing area along the bottom
// lands it. The first ball to land sets the next launch point, the others fly there.
//
// It also sweeps its path of the last physics step through the pickups, so a ball that
// crosses one between two steps (where the sensor never sees them overlap) collects it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Body;
class CircleShape;
class SpriteRenderer;
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class Ball final : public engine::Component {
public:
    engine::Ref<engine::Body> rb;
    float speed = 1;  // launch impulse; the ball's mass is 1, so this is its speed
    int damage = 1;
    bool isReset = false;
    engine::Ref<engine::SpriteRenderer> spriteBall;
    bool isDestoryOn = false;  // armed: has touched something since its launch
    engine::Ref<engine::CircleShape> circle;

    void SetData(int damage);
    void ReturnBall();
    void MoveBall();
    void Reset();

    void OnCollision(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

protected:
    void OnFixedUpdate() override;

private:
    void Landing(engine::Collider* other);
    void FlyHome(float duration);
    void StepHome();

    // The flight home (OutCubic to the launch point). Every ball of every volley makes
    // one, so it is stepped here rather than allocated as a tween each time; on the
    // physics clock, so that the volley ends in the same step at any frame rate or speed.
    struct Homing {
        bool on = false;
        engine::Vec3 from{}, to{};
        float t = 0, duration = 0;
    } home_;

    engine::Vec2 lastPos_{};
    bool hasLast_ = false;
};

}  // namespace game
