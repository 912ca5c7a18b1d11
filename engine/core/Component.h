#pragma once
// Behaviour attached to a game object. Calls arrive in this order:
// OnCreate, OnEnable, OnStart (once, before the first OnUpdate), then every frame
// OnFixedUpdate (per fixed step), OnUpdate, OnLateUpdate; OnDisable, OnDestroy at the end.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, created and not being destroyed.
    bool isActiveAndEnabled() const { return live_; }

    // Routines owned by this component; they stop when it is disabled, its object is
    // deactivated, or it is destroyed. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T> T* Get() const;
    template <class T> T* GetInChildren(bool includeInactive = false) const;
    template <class T> T* GetInParent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The empty versions tell the world that this component has no such call, so it is
    // left out of that call from then on (an override never reaches them: it must not
    // call them either).
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Contact calls, delivered after the physics step. As with the update calls, the empty
    // versions mark the component as having no such call and deliveries pass over it from
    // then on (an override must not call them).
    enum ContactCall : std::uint8_t { kCollisionCall = 1, kTriggerEnterCall = 2, kTriggerStayCall = 4, kTriggerExitCall = 8 };
    virtual void OnCollision(const Collision&);
    virtual void OnTriggerEnter(Collider*);
    virtual void OnTriggerStay(Collider*);
    virtual void OnTriggerExit(Collider*);
    bool Lacks(ContactCall call) const { return lacksContact_ & call; }

private:
    friend class GameObject;
    friend class World;
    void Create();      // runs OnCreate once
    void RefreshLive(); // sends OnEnable / OnDisable when the live state changes
    void RunStart();

    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool startQueued_ = false;
    std::uint8_t lacks_ = 0;  // World::Call bits of the calls this component does not have
    std::uint8_t lacksContact_ = 0;  // ContactCall bits likewise
    int routineCount_ = 0;
    size_t worldIndex_ = 0;
    friend class RoutineScheduler;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::Get() const { return go_->Get<T>(); }
template <class T> T* Component::GetInChildren(bool includeInactive) const {
    return go_->GetInChildren<T>(includeInactive);
}
template <class T> T* Component::GetInParent() const { return go_->GetInParent<T>(); }
}  // namespace engine
