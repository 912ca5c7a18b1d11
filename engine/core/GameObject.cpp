#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name), transform_(this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = World::Instance().NewObject(name);
    if (parent) go->transform_.SetParent(parent, false);
    return go;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->transform_.parent()) g = g->transform_.parent()->gameObject();
    return g->scene_;
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->go_ = this;
    components_.push_back(std::move(c));
    World& w = World::Instance();
    w.Register(raw);
    if (destroyRequested_) {
        raw->destroyRequested_ = true;
        return;
    }
    if (w.Deferring()) {
        w.QueueCreate(raw);
    } else if (activeInHierarchy_) {
        raw->Create();
        raw->RefreshLive();
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshHierarchy();
}

void GameObject::OnParentChanged(bool /*wasActive*/) { RefreshHierarchy(); }

void GameObject::RefreshHierarchy() {
    Transform* p = transform_.parent();
    bool want = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (want == activeInHierarchy_) return;
    activeInHierarchy_ = want;
    bool deferring = World::Instance().Deferring();
    // Index loops: a call may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (want && !c->created_ && !deferring && !c->destroyRequested_) c->Create();
        c->RefreshLive();
    }
    // The children as they are now: a callback may move one away, and walking the live
    // list would then skip its next sibling. They go on one stack shared by every level
    // of the recursion, so activating a pooled object allocates nothing once warm.
    static std::vector<Transform*> stack;
    const size_t base = stack.size();
    stack.insert(stack.end(), transform_.children().begin(), transform_.children().end());
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i) {
        Transform* ch = stack[i];
        // Moved elsewhere by a callback meanwhile: its new parent's change refreshed it.
        if (ch->parent() == &transform_) ch->gameObject()->RefreshHierarchy();
    }
    stack.resize(base);
}

void Destroy(GameObject* obj) {
    if (obj) World::Instance().RequestDestroy(obj);
}

void Destroy(Component* c) {
    if (c) World::Instance().RequestDestroy(c);
}

void KeepAcrossScenes(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
    if (root != obj) Log::Warning("KeepAcrossScenes: '" + obj->name() + "' is not a root; keeping its root");
    root->scene_ = World::Instance().SurvivingScene();
}

}  // namespace engine
