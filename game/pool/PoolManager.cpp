/*
 * Maps each template's address to its pool and routes spawns and returns through that map. Spawn
 * looks a pool up by template and creates an unlimited one if there is none, while Despawn is
 * given only the copy and has to search the pools' lists of copies that are out. CreatePool does
 * not write the map itself: it fills in a Pool component, whose SetUp calls back into Add. Lookups
 * by template erase an entry whose pool is gone, which lets the template get a new one.
 */
#include "game/pool/PoolManager.h"

#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

// A pool counts while its object exists and is not about to be destroyed.
Pool* Live(const engine::Ref<Pool>& ref) {
    Pool* p = ref.Get();
    return p && !p->IsDestroyRequested() ? p : nullptr;
}

}  // namespace

Pool* PoolManager::Find(const engine::Template* prefab) {
    auto it = Pools.find(prefab);
    if (it == Pools.end()) return nullptr;
    if (Pool* p = Live(it->second)) return p;
    // Erasing here would invalidate the iterator of a loop over Pools, so such loops call Live
    // instead.
    Pools.erase(it);  // its scene is gone
    return nullptr;
}

void PoolManager::CreatePool(const engine::Template* prefab, int preLoad, bool limit, int maxCount) {
    if (!prefab) return;
    if (Find(prefab)) {
        engine::Log::Error("Pool Manager already contains Pool for prefab: " + prefab->name);
        return;
    }
    auto* go = engine::GameObject::Create("Pool " + prefab->name);
    Pool* pool = go->Add<Pool>();
    pool->prefab = prefab;
    pool->preLoad = preLoad;
    pool->limit = limit;
    pool->maxCount = maxCount;
    // Must follow the assignments above: SetUp returns early without a prefab, and it preloads
    // from preLoad.
    pool->SetUp();
}

engine::GameObject* PoolManager::Spawn(const engine::Template* prefab, engine::Vec3 position, float rotation) {
    if (!prefab) return nullptr;
    Pool* pool = Find(prefab);
    if (!pool) {
        engine::Log::Info("Prefab not found in existing pool: " + prefab->name + " New Pool has been created.");
        CreatePool(prefab, 0, false, 0);
        pool = Find(prefab);
        if (!pool) return nullptr;
    }
    return pool->Spawn(position, rotation);
}

void PoolManager::Despawn(engine::GameObject* instance, float delay) {
    if (!instance) return;
    Pool* pool = GetPool(instance);
    if (!pool) {
        engine::Log::Error("PoolManager couldn't find Pool for instance: " + instance->name());
        return;
    }
    // During a delay the copy stays in the pool's active list, so a second call can still find it
    // and return it sooner.
    if (delay > 0) pool->Despawn(instance, delay);
    else pool->Despawn(instance);
}

Pool* PoolManager::GetPool(engine::GameObject* instance) {
    if (!instance) return nullptr;
    for (auto& [prefab, ref] : Pools) {
        Pool* pool = Live(ref);
        if (!pool) continue;
        // Only copies that are out are searched, so one already returned gives null, and Despawn
        // logs an error for it.
        for (auto& copy : pool->active)
            if (copy.Get() == instance) return pool;
    }
    return nullptr;
}

void PoolManager::DestroyAllInactive(bool limitToPreLoad) {
    for (auto& [prefab, ref] : Pools)
        if (Pool* pool = Live(ref)) pool->DestroyUnused(limitToPreLoad);
}

void PoolManager::DeactivatePool(const engine::Template* prefab) {
    if (!prefab) return;
    Pool* pool = Find(prefab);
    if (!pool) {
        engine::Log::Error("PoolManager couldn't find Pool for prefab to deactivate: " + prefab->name);
        return;
    }
    // Every copy that is out comes back, the first one handed out included.
    std::vector<engine::Ref<engine::GameObject>> out = pool->active;
    // Walks a snapshot because Despawn erases from pool->active. Going backwards, copies A, B, C
    // join the waiting list as C, B, A, so C is reused before the other two.
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        if (engine::GameObject* copy = it->Get()) pool->Despawn(copy);
}

void PoolManager::DestroyPool(const engine::Template* prefab) {
    if (!prefab) return;
    Pool* pool = Find(prefab);
    if (!pool) {
        engine::Log::Error("PoolManager couldn't find Pool for prefab to destroy: " + prefab->name);
        return;
    }
    engine::Destroy(pool->gameObject());
    Pools.erase(prefab);
}

void PoolManager::DestroyAllPools() {
    for (auto& [prefab, ref] : Pools)
        if (Pool* pool = Live(ref)) engine::Destroy(pool->gameObject());
    Pools.clear();
}

void PoolManager::Add(Pool* pool) {
    if (!pool) return;
    if (!pool->prefab) {
        engine::Log::Error("Prefab of pool: " + pool->gameObject()->name() +
                           " is empty! Can't add pool to Pools Dictionary.");
        return;
    }
    if (Find(pool->prefab)) {
        engine::Log::Error("Pool with prefab " + pool->prefab->name + " has already been added to Pools Dictionary.");
        return;
    }
    Pools[pool->prefab] = pool;
}

}  // namespace game
