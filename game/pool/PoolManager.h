#pragma once
// The registry of object pools, keyed by template (a template's identity is its address),
// and the front door for handing copies out and taking them back.
//
//   auto* ball = PoolManager::Spawn(ballTemplate, pos, 0);   // borrow
//   PoolManager::Despawn(ball, 0);                           // hand back
//
// Failures are logged and otherwise ignored. A pool whose object has been destroyed
// counts as absent, so a scene that comes back builds its pools afresh.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/pool/Pool.h"

namespace game {

class PoolManager : public engine::Component {
public:
    static inline std::map<const engine::Template*, engine::Ref<Pool>> Pools;

    // Creates the object "Pool <template name>" in the current scene and preloads it.
    static void CreatePool(const engine::Template* prefab, int preLoad, bool limit, int maxCount);
    // A copy of the template at the position and rotation (degrees), from its pool; a
    // template without a pool gets one (preload 0, no limit). Null when the pool is full.
    static engine::GameObject* Spawn(const engine::Template* prefab, engine::Vec3 position, float rotation);
    // Hands a copy back: at once for delay <= 0, else after delay seconds of game time.
    static void Despawn(engine::GameObject* instance, float delay = 0);
    // The pool that handed out the copy and has not had it back; null if none.
    static Pool* GetPool(engine::GameObject* instance);
    // Destroys the waiting copies of every pool; copies that are out are left alone.
    static void DestroyAllInactive(bool limitToPreLoad);
    static void DeactivatePool(const engine::Template* prefab);
    static void DestroyPool(const engine::Template* prefab);
    static void DestroyAllPools();
    static void Add(Pool* pool);

protected:
    // The registry lives as long as the object that carries this component.
    void OnDestroy() override { Pools.clear(); }

private:
    static Pool* Find(const engine::Template* prefab);  // the live pool of a template, or null
};

}  // namespace game
