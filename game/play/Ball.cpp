/*
 * Launches a pooled ball, detects its landing, brings it to the next launch point and returns it
 * to the pool. SetData starts each use, a collision arms the ball, and Landing then either ends
 * its run on the spot, if it is the first, or starts the flight that OnFixedUpdate steps. Both
 * routes finish in Reset, which takes effect once per use. Balls share the Player's isFirst,
 * nextPosition and activeBall.
 */
#include "game/play/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Collision.h"
#include "engine/tween/TransformTweens.h"
#include "game/play/BlockBall.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/replay/ReplayRecorder.h"

namespace game {

void Ball::SetData(int damage_) {
    damage = damage_;
    isReset = false;
    isDestoryOn = false;
    Player* player = Player::instance();
    engine::Vec2 dir = player && player->shotRot ? player->shotRot->transform()->up() : engine::Vec2{0, 1};
    dir = dir.Normalized();
    if (engine::Body* body = rb.Get()) body->ApplyImpulse(dir * speed);
    // FlyHome may have switched the shape off in the previous use, and the pickup sweep is skipped
    // while it is off.
    if (engine::CircleShape* c = circle.Get()) c->SetEnabled(true);
    lastPos_ = transform()->position().xy();
    hasLast_ = true;
}

void Ball::OnCollision(const engine::Collision&) {
    if (CtrGame* game = CtrGame::instance()) game->ShotSound();
    isDestoryOn = true;
}

void Ball::OnTriggerEnter(engine::Collider* other) { Landing(other); }
// Stay is handled too because a ball can enter the area before its first bounce, when Landing
// ignores it, and become armed while still inside.
void Ball::OnTriggerStay(engine::Collider* other) { Landing(other); }

void Ball::Landing(engine::Collider* other) {
    if (!isDestoryOn || isReset) return;
    if (!other || !other->gameObject()->CompareTag("InTrigger")) return;
    Player* player = Player::instance();
    if (!player) return;
    if (player->isFirst) {
        MoveBall();
        return;
    }
    player->isFirst = true;
    if (CtrGame* game = CtrGame::instance())
        if (ReplayRecorder* rec = game->recorder.Get()) rec->Landed();
    player->SetNextPositionX(transform()->position().x);
    Reset();
}

void Ball::FlyHome(float duration) {
    if (engine::CircleShape* c = circle.Get()) c->SetEnabled(false);
    if (engine::Body* body = rb.Get()) body->SetVelocity({0, 0});
    engine::tween::Kill(transform());
    Player* player = Player::instance();
    // A second call restarts the flight from the current position with its time at zero; the goal
    // is fixed at this moment.
    home_ = {true, transform()->position(), player ? player->nextPosition : transform()->position(), 0, duration};
}

void Ball::StepHome() {
    home_.t += engine::Time::fixedStep;
    const float k = home_.duration > 0 ? std::min(1.f, home_.t / home_.duration) : 1.f;
    transform()->SetPosition(engine::Vec3::Lerp(home_.from, home_.to, engine::Evaluate(engine::Ease::OutCubic, k)));
    if (k >= 1) {
        home_.on = false;
        Reset();
    }
}

void Ball::MoveBall() { FlyHome(0.15f); }

// Any homing already under way is replaced: both go to the same point, and a pooled ball
// must not keep a tween that could put it away again in its next use.
void Ball::ReturnBall() { FlyHome(0.25f); }

// The isReset check keeps a ball from being despawned twice in one use. The ball leaves activeBall
// here, on arrival, and not in ReturnBall.
void Ball::Reset() {
    if (isReset) return;
    isReset = true;
    isDestoryOn = false;
    hasLast_ = false;
    home_.on = false;
    engine::tween::Kill(transform());
    if (Player* player = Player::instance()) {
        auto& list = player->activeBall;
        auto it = std::find_if(list.begin(), list.end(), [this](const engine::Ref<Ball>& r) { return r.Get() == this; });
        if (it != list.end()) list.erase(it);
    }
    PoolManager::Despawn(gameObject(), 0);
}

void Ball::OnFixedUpdate() {
    // This may finish the flight and call Reset, so it runs before the isReset check that ends the
    // step.
    if (home_.on) StepHome();
    engine::CircleShape* c = circle.Get();
    if (!c || !c->enabled() || isReset) {
        hasLast_ = false;
        return;
    }
    // The step that just ran moved the ball from lastPos_ to here.
    const engine::Transform::Pose pose = transform()->pose();
    const engine::Vec2 here = pose.position.xy();
    if (hasLast_ && !(here == lastPos_)) {
        const engine::Vec3 s = pose.scale;
        // The radius follows the larger scale axis: 0.5 at a scale of 0.4 sweeps with 0.2.
        BlockBall::Sweep(lastPos_, here, c->radius() * std::max(std::abs(s.x), std::abs(s.y)));
    }
    lastPos_ = here;
    hasLast_ = true;
}

}  // namespace game
