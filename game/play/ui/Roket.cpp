#include "game/play/ui/Roket.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "game/play/BlockBase.h"
#include "game/pool/PoolManager.h"

namespace game {

void Roket::SetRoket() {
    if (!rb) rb = Get<engine::Body>();
    isDestory = false;
    if (engine::Body* body = rb.Get()) {
        body->SetVelocity({0, 0});  // a reused rocket starts from rest
        body->ApplyImpulse(transform()->up() * 18.f);
    }
    StopRoutine(timer_);
    timer_ = StartRoutine(TimerCo());
}

engine::Routine Roket::TimerCo() {
    co_await engine::FixedSeconds(3.0f);
    if (!isDestory) {
        isDestory = true;
        PoolManager::Despawn(gameObject(), 0);
    }
}

void Roket::OnTriggerEnter(engine::Collider* other) {
    if (!other || isDestory) return;
    engine::GameObject* go = other->gameObject();
    if (!go || !go->CompareTag("Block")) return;
    // The shape may sit on a child of the brick's object.
    if (BlockBase* block = go->GetInParent<BlockBase>()) block->Destory();
}

}  // namespace game
