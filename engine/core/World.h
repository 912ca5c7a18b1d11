#pragma once
// Owner of every game object and the per-frame component calls. Internal to the
// engine: game code uses GameObject, Component, Find<T>() and Scenes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"

namespace engine {

class World {
public:
    static World& Instance();

    void Reset();  // destroys everything (app shutdown, test teardown)

    GameObject* NewObject(const std::string& name);
    void Register(Component* c);
    void RequestDestroy(GameObject* go);
    void RequestDestroy(Component* c);
    void ProcessDestroys();  // end of frame
    void DestroyNow(GameObject* go);

    // While deferring, new components wait for OnCreate until EndDeferCreate().
    void BeginDeferCreate() { ++deferDepth_; }
    void EndDeferCreate();
    bool Deferring() const { return deferDepth_ > 0; }
    void QueueCreate(Component* c) { deferred_.emplace_back(c); }

    void QueueStart(Component* c) { startQueue_.emplace_back(c); }
    void RunPendingStarts();
    void CallFixedUpdate();
    void CallUpdate();
    void CallLateUpdate();
    // A component has none of this call (its empty base version ran): it is left out of
    // the call's list. Most components have no per-step call, and a scene holds many.
    enum CallBit : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    void Lacks(Component* c, CallBit call);
    // A component's live or started state changed (kept beside the list, so the calls
    // skip what is switched off without reading each component).
    void Refresh(const Component* c);

    Scene* ActiveScene() { return active_.get(); }
    Scene* SurvivingScene() { return &surviving_; }
    Scene* TargetScene() { return building_ ? building_ : active_.get(); }

    // Scene loads: progressed once per frame, activated between frames.
    std::shared_ptr<SceneLoad> BeginLoad(const std::string& name);
    void ProgressLoads();
    bool ActivateNow(const std::string& name);
    // Scenes::LoadNow: at once between frames; during a frame (or a scene build) it waits
    // for this frame's activation point, so no update runs on freed objects.
    bool LoadNow(const std::string& name);
    // The app's frame is running: user code may be on the stack.
    void SetInFrame(bool on) { inFrame_ = on; }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    const std::vector<Component*>& Components() const { return components_; }
    size_t ObjectCount() const;
    size_t ComponentCount() const;

    template <class T> T* Find() const {
        for (Component* c : components_)
            if (c && !c->IsDestroyRequested() && c->gameObject()->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->IsDestroyRequested() && c->gameObject()->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    GameObject* FindObject(const std::string& nameOrPath) const;

private:
    // The components (as indices into components_, in their order) that are live and
    // started and may have a call: a switched-off pooled copy costs a call nothing. Kept
    // up to date as components switch on and off; made again when components come or
    // are compacted.
    struct CallList {
        std::vector<size_t> at;
        bool stale = true;
        std::uint64_t changes = 0;  // counts every change, for a call going through it
    };
    void Call(CallList& list, CallBit call, void (Component::*fn)());
    void Remake(CallList& list, CallBit call);
    static void Enter(CallList& list, size_t i);
    static void Leave(CallList& list, size_t i);
    CallList& ListOf(CallBit call);
    void MarkCallListsStale();
    void Compact();
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void DestroyRoots(Scene* onlyScene);  // every root (of one scene), and what their teardown spawns
    void RemoveComponent(Component* c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<std::uint8_t> ready_;  // per component: live and started, as the lists know it
    CallList fixedCalls_, updateCalls_, lateCalls_;
    std::uint64_t compactions_ = 0;
    std::vector<Ref<Component>> deferred_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<Ref<Component>> startWork_, componentWork_;  // kept for their capacity
    std::vector<Ref<GameObject>> objectWork_;
    std::unique_ptr<Scene> active_ = std::make_unique<Scene>("(none)");
    Scene surviving_{"(surviving)"};
    Scene* building_ = nullptr;
    std::shared_ptr<SceneLoad> load_;
    int deferDepth_ = 0;
    bool dirty_ = false;
    bool inFrame_ = false;
    bool activating_ = false;
    bool silentTeardown_ = false;  // a runaway respawn during teardown: no more user calls
    friend class Transform;
};

template <class T> T* Find() { return World::Instance().Find<T>(); }
template <class T> std::vector<T*> FindAll() { return World::Instance().FindAll<T>(); }

}  // namespace engine
