#include "game/pool/Pool.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/pool/PoolManager.h"

namespace game {
namespace {

bool IsOut(const engine::Ref<engine::GameObject>& copy) {
    engine::GameObject* go = copy.Get();
    return go && go->activeInHierarchy();
}

bool IsGone(const engine::Ref<engine::GameObject>& copy) { return !copy; }

}  // namespace

int Pool::totalCount() const {
    auto live = [](const std::vector<engine::Ref<engine::GameObject>>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& r) { return !IsGone(r); }));
    };
    return live(active) + live(inactive);
}

void Pool::OnCreate() {
    // Outside a scene build OnCreate runs inside Add<Pool>(), before CreatePool has set
    // the template; inside one it may run after CreatePool's own set-up.
    if (!setUp_) SetUp();
}

void Pool::OnDestroy() {
    active.clear();
    inactive.clear();
}

void Pool::SetUp() {
    if (!prefab) return;
    setUp_ = true;
    PoolManager::Add(this);
    PreLoad();
}

void Pool::PreLoad() {
    if (!prefab) {
        engine::Log::Warning("Prefab in pool empty! No Preload happening. Please check references.");
        return;
    }
    for (int have = totalCount(); have < preLoad; ++have) {
        engine::GameObject* copy = engine::CreateFromTemplate(*prefab, {}, 0);
        if (!copy) return;  // a template that builds nothing would otherwise loop for ever
        copy->transform()->SetParent(transform(), true);
        Rename(copy);
        copy->SetActive(false);
        inactive.emplace_back(copy);
    }
}

engine::GameObject* Pool::Spawn(engine::Vec3 position, float rotation) {
    if (!prefab) return nullptr;
    DropGone();

    engine::GameObject* copy = nullptr;
    if (!inactive.empty()) {
        copy = inactive.front().Get();
        inactive.erase(inactive.begin());
    } else if (limit && static_cast<int>(active.size()) >= maxCount) {
        return nullptr;
    } else {
        copy = engine::CreateFromTemplate(*prefab, position, rotation);
        if (!copy) return nullptr;
        Rename(copy);
    }
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    if (copy->transform()->parent() != transform()) copy->transform()->SetParent(transform(), true);
    active.emplace_back(copy);
    copy->SetActive(true);
    Notify(copy, true);
    return copy;
}

void Pool::DropGone() {
    // Copies destroyed by someone else are dropped rather than handed out. Nothing can
    // have gone while no object was freed since the last sweep (every copy added since
    // was live), and the lists are walked once per spawn otherwise.
    const std::uint64_t freed = engine::Object::FreedCount();
    if (freed == sweptAt_) return;
    std::erase_if(active, IsGone);
    std::erase_if(inactive, IsGone);
    sweptAt_ = freed;
}

void Pool::Despawn(engine::GameObject* instance) {
    if (!instance) return;
    auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.Get() == instance; });
    if (it == active.end()) {
        engine::Log::Warning("Can't despawn - Instance not found: " + instance->name() + " in Pool " +
                             gameObject()->name());
        return;
    }
    // While out, copies are often moved under rows and other objects.
    if (instance->transform()->parent() != transform()) instance->transform()->SetParent(transform(), true);
    active.erase(it);
    inactive.emplace_back(instance);
    Notify(instance, false);
    instance->SetActive(false);
}

void Pool::Despawn(engine::GameObject* instance, float delay) {
    if (!instance) return;
    StartRoutine(DespawnCo(PoolTimeObject{instance, delay}));
}

engine::Routine Pool::DespawnCo(PoolTimeObject timeObject) {
    const double deadline = engine::Time::now() + timeObject.time;
    while (IsOut(timeObject.instance) && engine::Time::now() < deadline) co_await engine::NextFrame();
    // Only whether the copy is out is checked: a copy returned and handed out again
    // before the deadline is returned by it in its new use.
    if (IsOut(timeObject.instance)) Despawn(timeObject.instance.Get());
}

void Pool::DestroyInactiveFrom(size_t first) {
    if (first >= inactive.size()) return;
    for (size_t i = inactive.size(); i-- > first;) engine::Destroy(inactive[i].Get());
    inactive.erase(inactive.begin() + static_cast<std::ptrdiff_t>(first), inactive.end());
}

void Pool::DestroyUnused(bool limitToPreLoad) {
    DestroyInactiveFrom(limitToPreLoad ? static_cast<size_t>(std::max(preLoad, 0)) : 0);
}

void Pool::DestroyCount(int count) {
    if (count > static_cast<int>(inactive.size())) {
        engine::Log::Warning("Destroy Count value: " + std::to_string(count) + " is greater than inactive Count: " +
                             std::to_string(inactive.size()) +
                             ". Destroying all available inactive objects of type: " +
                             (prefab ? prefab->name : std::string()) +
                             ". Use DestroyUnused(false) instead to achieve the same.");
        DestroyUnused(false);
        return;
    }
    if (count <= 0) return;
    DestroyInactiveFrom(inactive.size() - static_cast<size_t>(count));
}

void Pool::Rename(engine::GameObject* instance) {
    if (!instance) return;
    std::string number = std::to_string(totalCount() + 1);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    instance->SetName(instance->name() + number);
}

void Pool::Notify(engine::GameObject* instance, bool spawned) {
    std::vector<Listener*> listeners;
    instance->GetAllInChildren<Listener>(listeners);
    for (Listener* l : listeners) {
        if (spawned) l->OnSpawn();
        else l->OnDespawn();
    }
}

}  // namespace game
