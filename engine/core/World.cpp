#include "engine/core/World.h"

#include <algorithm>
#include <map>

#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

World& World::Instance() {
    static World w;
    return w;
}

GameObject* World::NewObject(const std::string& name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = go.get();
    raw->scene_ = TargetScene();
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    return raw;
}

void World::Register(Component* c) {
    c->worldIndex_ = components_.size();
    components_.push_back(c);
    ready_.push_back(c->live_ && c->started_);
    MarkCallListsStale();
}

size_t World::ObjectCount() const {
    size_t n = 0;
    for (auto& o : objects_) n += o ? 1 : 0;
    return n;
}

size_t World::ComponentCount() const {
    size_t n = 0;
    for (auto* c : components_) n += c ? 1 : 0;
    return n;
}

void World::EndDeferCreate() {
    if (deferDepth_ > 0) --deferDepth_;
    if (deferDepth_ > 0) return;
    // Index loop: OnCreate may create more objects (which are not deferred now).
    std::vector<Ref<Component>> list;
    list.swap(deferred_);
    for (auto& r : list) {
        Component* c = r.Get();
        if (!c || c->destroyRequested_) continue;
        if (c->go_->activeInHierarchy()) {
            c->Create();
            c->RefreshLive();
        }
    }
}

void World::RunPendingStarts() {
    // Swapped with a kept buffer, not a local: the queue keeps its capacity, so a pooled
    // object coming back allocates nothing. OnStart may queue more; they run in this loop.
    while (!startQueue_.empty()) {
        startWork_.swap(startQueue_);
        for (size_t i = 0; i < startWork_.size(); ++i)
            if (Component* c = startWork_[i].Get()) c->RunStart();
        startWork_.clear();
    }
}

void World::CallFixedUpdate() { Call(fixedCalls_, kFixedUpdate, &Component::OnFixedUpdate); }
void World::CallUpdate() { Call(updateCalls_, kUpdate, &Component::OnUpdate); }
void World::CallLateUpdate() { Call(lateCalls_, kLateUpdate, &Component::OnLateUpdate); }

// Each component there was when the call began, in order, if it is live and started when
// it is reached: one switched on by an earlier one's call gets its call too, one switched
// off or removed does not. The list may change under the call; it then goes on after
// the last component it reached. Components that come during the call wait for the next.
void World::Call(CallList& list, CallBit call, void (Component::*fn)()) {
    const size_t limit = components_.size();
    const std::uint64_t compactions = compactions_;
    size_t k = 0, last = 0;
    bool reached = false;
    std::uint64_t seen = list.changes;
    for (;;) {
        if (list.stale) Remake(list, call);
        if (list.changes != seen) {
            seen = list.changes;
            k = reached ? static_cast<size_t>(std::upper_bound(list.at.begin(), list.at.end(), last) - list.at.begin()) : 0;
        }
        if (k >= list.at.size()) break;
        const size_t i = list.at[k++];
        if (i >= limit) break;
        last = i;
        reached = true;
        Component* c = components_[i];
        if (c && c->live_ && c->started_ && !(c->lacks_ & call)) (c->*fn)();
        if (compactions != compactions_) break;  // never in practice: indices changed
    }
}

void World::Remake(CallList& list, CallBit call) {
    list.stale = false;
    ++list.changes;
    list.at.clear();
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i] && ready_[i] && !(components_[i]->lacks_ & call)) list.at.push_back(i);
}

void World::Enter(CallList& list, size_t i) {
    if (list.stale) return;
    auto it = std::lower_bound(list.at.begin(), list.at.end(), i);
    if (it != list.at.end() && *it == i) return;
    list.at.insert(it, i);
    ++list.changes;
}

void World::Leave(CallList& list, size_t i) {
    if (list.stale) return;
    auto it = std::lower_bound(list.at.begin(), list.at.end(), i);
    if (it == list.at.end() || *it != i) return;
    list.at.erase(it);
    ++list.changes;
}

World::CallList& World::ListOf(CallBit call) {
    return call == kFixedUpdate ? fixedCalls_ : call == kUpdate ? updateCalls_ : lateCalls_;
}

void World::Refresh(const Component* c) {
    const size_t i = c->worldIndex_;
    if (i >= components_.size() || components_[i] != c) return;
    const bool ready = c->live_ && c->started_;
    if (ready_[i] == ready) return;
    ready_[i] = ready;
    for (CallBit call : {kFixedUpdate, kUpdate, kLateUpdate}) {
        if (!ready) Leave(ListOf(call), i);
        else if (!(c->lacks_ & call)) Enter(ListOf(call), i);
    }
}

void World::Lacks(Component* c, CallBit call) {
    if (c->lacks_ & call) return;
    c->lacks_ |= call;
    const size_t i = c->worldIndex_;
    if (i < components_.size() && components_[i] == c) Leave(ListOf(call), i);
}

void World::MarkCallListsStale() { fixedCalls_.stale = updateCalls_.stale = lateCalls_.stale = true; }

void World::RequestDestroy(GameObject* go) {
    if (go->destroyRequested_) return;
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    for (GameObject* g : sub) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_) c->destroyRequested_ = true;
    }
    pendingObjects_.emplace_back(go);
}

void World::RequestDestroy(Component* c) {
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
    pendingComponents_.emplace_back(c);
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* ch : go->transform_.children()) CollectSubtree(ch->gameObject(), out);
}

void World::RemoveComponent(Component* c) {
    if (c->live_) {
        c->live_ = false;
        Refresh(c);
        RoutineScheduler::Instance().StopAllOf(c);
        if (!silentTeardown_) c->OnDisable();
    }
    if (c->created_ && !silentTeardown_) c->OnDestroy();
    RoutineScheduler::Instance().StopAllOf(c);
    components_[c->worldIndex_] = nullptr;
    ready_[c->worldIndex_] = 0;
    dirty_ = true;
}

void World::DestroyNow(GameObject* go) {
    if (go->dying_) return;  // already on its way out, further up the stack
    std::vector<GameObject*> sub;
    auto take = [&](GameObject* root) {
        size_t from = sub.size();
        CollectSubtree(root, sub);
        for (size_t i = from; i < sub.size(); ++i) {
            GameObject* g = sub[i];
            g->dying_ = true;
            g->destroyRequested_ = true;
            for (auto& c : g->components_) c->destroyRequested_ = true;
        }
    };
    take(go);
    // OnDisable / OnDestroy may add children or components to the dying objects, or move
    // objects in or out of the tree. Sweep until a pass finds nothing new: whatever sits
    // under a dying object goes with it, and every component on a dying object gets its
    // calls exactly once.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < sub.size(); ++i)
            for (size_t k = 0; k < sub[i]->transform_.children_.size(); ++k) {
                GameObject* ch = sub[i]->transform_.children_[k]->gameObject();
                if (!ch->dying_) take(ch);
            }
        for (size_t i = 0; i < sub.size(); ++i) {
            GameObject* g = sub[i];
            for (size_t k = 0; k < g->components_.size(); ++k) {
                Component* c = g->components_[k].get();
                if (components_[c->worldIndex_] != c) continue;  // already torn down
                RemoveComponent(c);
                again = true;
            }
        }
    }
    // Unhook from live parents: the root, and any dying object a callback moved elsewhere.
    for (GameObject* g : sub) {
        Transform* p = g->transform_.parent_;
        if (p && !p->owner_->dying_) {
            if (g != go)
                Log::Warning("'" + g->name() + "' was moved out of a tree that was being destroyed; it goes with it");
            g->transform_.DetachFromParent();
        }
    }
    // Children first, so no object outlives its parent in memory.
    for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
        GameObject* g = *it;
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        objects_[g->worldIndex_].reset();
    }
    dirty_ = true;
}

void World::DestroyRoots(Scene* onlyScene) {
    bool wasActivating = activating_;
    activating_ = true;  // a LoadNow from a teardown call waits for the next activation point
    // Teardown calls may spawn objects (an effect in OnDestroy): those go too, in later rounds.
    for (int round = 0;; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects_)
            if (o && !o->transform_.parent() && (!onlyScene || o->scene_ == onlyScene)) roots.emplace_back(o.get());
        if (roots.empty()) break;
        if (round == 100) {
            Log::Error("Objects keep spawning objects while being destroyed; freeing the rest without their calls");
            silentTeardown_ = true;
        }
        for (auto& r : roots)
            if (GameObject* g = r.Get()) DestroyNow(g);
    }
    silentTeardown_ = false;
    activating_ = wasActivating;
    Compact();
}

void World::ProcessDestroys() {
    // Work buffers are kept (see RunPendingStarts); handlers may ask for more destroys.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        componentWork_.swap(pendingComponents_);
        for (size_t i = 0; i < componentWork_.size(); ++i) {
            Component* c = componentWork_[i].Get();
            if (!c) continue;
            GameObject* go = c->go_;
            RemoveComponent(c);
            auto& v = go->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
        }
        componentWork_.clear();
        objectWork_.swap(pendingObjects_);
        for (size_t i = 0; i < objectWork_.size(); ++i)
            if (GameObject* go = objectWork_[i].Get()) DestroyNow(go);
        objectWork_.clear();
    }
    if (dirty_) Compact();
}

void World::Compact() {
    dirty_ = false;
    ++compactions_;
    MarkCallListsStale();
    size_t j = 0;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]) {
            objects_[i]->worldIndex_ = j;
            if (i != j) objects_[j] = std::move(objects_[i]);
            ++j;
        }
    objects_.resize(j);
    j = 0;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) {
            components_[i]->worldIndex_ = j;
            ready_[j] = ready_[i];
            components_[j++] = components_[i];
        }
    components_.resize(j);
    ready_.resize(j);
}

GameObject* World::FindObject(const std::string& nameOrPath) const {
    bool isPath = nameOrPath.find('/') != std::string::npos;
    for (auto& o : objects_) {
        if (!o || o->destroyRequested_ || !o->activeInHierarchy()) continue;
        if (isPath ? (o->Path() == nameOrPath || o->Path().ends_with("/" + nameOrPath)) : o->name() == nameOrPath)
            return o.get();
    }
    return nullptr;
}

void World::Reset() {
    pendingObjects_.clear();
    pendingComponents_.clear();
    DestroyRoots(nullptr);
    objects_.clear();
    components_.clear();
    ready_.clear();
    ++compactions_;
    MarkCallListsStale();
    pendingObjects_.clear();  // teardown calls may have asked for more
    pendingComponents_.clear();
    deferred_.clear();
    startQueue_.clear();
    RoutineScheduler::Instance().Clear();
    active_ = std::make_unique<Scene>("(none)");
    building_ = nullptr;
    load_.reset();
    deferDepth_ = 0;
    inFrame_ = activating_ = false;
}

// --- scenes -------------------------------------------------------------------

namespace {
std::map<std::string, Scenes::Builder>& Registry() {
    static std::map<std::string, Scenes::Builder> r;
    return r;
}
}  // namespace

std::shared_ptr<SceneLoad> World::BeginLoad(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    if (!Registry().count(name)) {
        Log::Error("Scene '" + name + "' is not registered; staying in '" + active_->name + "'");
        load->failed = true;
        load->done = true;
        load->progress = 1;
        return load;
    }
    if (load_) Log::Warning("Scene load of '" + load_->name + "' replaced by '" + name + "'");
    load_ = load;
    return load;
}

void World::ProgressLoads() {
    if (!load_) return;
    if (load_->progress < 0.9f) {
        load_->progress = std::min(0.9f, load_->progress + 0.45f);
        return;
    }
    if (!load_->allowActivation) return;
    auto load = load_;
    load_.reset();
    ActivateNow(load->name);
    load->progress = 1;
    load->done = true;
}

bool World::ActivateNow(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    bool wasActivating = activating_;
    activating_ = true;
    // Everything of the old scene goes, including what its teardown spawns, before the
    // old Scene is freed: no object may be left pointing at it.
    DestroyRoots(active_.get());
    auto next = std::make_unique<Scene>(name);
    building_ = next.get();
    active_ = std::move(next);
    BeginDeferCreate();
    it->second();
    building_ = nullptr;
    EndDeferCreate();
    activating_ = wasActivating;
    Log::Info("Scene '" + name + "' active");
    Trace::Event("scene", {{"name", name}});
    return true;
}

bool World::LoadNow(const std::string& name) {
    if (!inFrame_ && !activating_) return ActivateNow(name);
    if (!Registry().count(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    // Called from an update, a callback or a scene build: freeing the world now would pull
    // it from under the code that called. It activates at this frame's activation point.
    if (load_) Log::Warning("Scene load of '" + load_->name + "' replaced by '" + name + "'");
    load_ = std::make_shared<SceneLoad>();
    load_->name = name;
    load_->progress = 0.9f;
    load_->allowActivation = true;
    return true;
}

void Scenes::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool Scenes::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }
std::vector<std::string> Scenes::Names() {
    std::vector<std::string> n;
    for (auto& [k, v] : Registry()) n.push_back(k);
    return n;
}
std::shared_ptr<SceneLoad> Scenes::LoadAsync(const std::string& name) { return World::Instance().BeginLoad(name); }
bool Scenes::LoadNow(const std::string& name) { return World::Instance().LoadNow(name); }
Scene& Scenes::Active() { return *World::Instance().ActiveScene(); }
void Scenes::ClearRegistry() { Registry().clear(); }

}  // namespace engine
