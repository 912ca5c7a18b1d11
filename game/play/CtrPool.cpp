#include "game/play/CtrPool.h"

#include "engine/core/World.h"
#include "game/pool/PoolManager.h"

namespace game {

CtrPool* CtrPool::instance() {
    if (CtrPool* c = _instance.Get(); c && !c->IsDestroyRequested()) return c;
    _instance = engine::Find<CtrPool>();
    return _instance.Get();
}

void CtrPool::OnCreate() {
    // A template the scene did not get (a piece still missing) simply has no pool.
    PoolManager::CreatePool(pBlockGroups, 10, false, 0);
    PoolManager::CreatePool(pComboEffect, 10, false, 0);
    PoolManager::CreatePool(pBlockDefault, 20, false, 0);
    PoolManager::CreatePool(pBlockAddBall, 8, false, 0);
    PoolManager::CreatePool(pFxBlockHit, 10, false, 0);
    PoolManager::CreatePool(pFxBlockBoom, 5, false, 0);
    PoolManager::CreatePool(pFxBallGet, 3, false, 0);
    PoolManager::CreatePool(pRoket, 1, true, 1);
}

}  // namespace game
