#pragma once
// One object pool: the copies of one template, kept as children of the pool's object.
// Copies handed out sit in `active` (enabled) in the order they went out; returned ones
// wait in `inactive` (disabled) and are reused first-returned, first-reused. Callers
// borrow copies and hand them back through PoolManager; the pool owns them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "game/pool/PoolTimeObject.h"

namespace game {

class Pool : public engine::Component {
public:
    // Components of a pooled copy (or its children) that want to know when the copy is
    // handed out (after it is enabled) or returned (before it is disabled).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnSpawn() {}
        virtual void OnDespawn() {}
    };

    const engine::Template* prefab = nullptr;  // the key of this pool in PoolManager::Pools
    int preLoad = 0;
    bool limit = false;  // when true, at most maxCount copies are out at once
    int maxCount = 0;
    std::vector<engine::Ref<engine::GameObject>> active;
    std::vector<engine::Ref<engine::GameObject>> inactive;

    // Copies out plus copies waiting (a copy destroyed by someone else no longer counts).
    int totalCount() const;

    // Registers the pool and preloads it. Does nothing until prefab is set; CreatePool
    // sets the fields and then calls it.
    void SetUp();
    // Makes waiting copies until preLoad copies exist.
    void PreLoad();
    // Null only when the pool is limited and full.
    engine::GameObject* Spawn(engine::Vec3 position, float rotation);
    void Despawn(engine::GameObject* instance);
    // Returns the copy after `delay` seconds of game time, if it is still out by then.
    void Despawn(engine::GameObject* instance, float delay);
    // limitToPreLoad: keep the first preLoad waiting copies; otherwise destroy them all.
    void DestroyUnused(bool limitToPreLoad);
    // Destroys that many waiting copies, the most recently returned first.
    void DestroyCount(int count);
    // Appends the copy's 1-based place in the pool, at least three digits: "Ball" -> "Ball004".
    void Rename(engine::GameObject* instance);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine DespawnCo(PoolTimeObject timeObject);
    void Notify(engine::GameObject* instance, bool spawned);
    void DestroyInactiveFrom(size_t first);
    void DropGone();
    bool setUp_ = false;
    // Object::FreedCount() when the lists were last cleared of destroyed copies.
    std::uint64_t sweptAt_ = ~std::uint64_t{0};
};

}  // namespace game
