#pragma once
// A named node in a scene: a transform, a tag, a layer, an active flag and components.
// Objects are owned by the World; Destroy() is applied at the end of the frame and
// takes the children with it.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
public:
    // Creates an object in the scene being built, else the active scene.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& t) { tag_ = t; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const;
    // Path from the root, "Canvas/Panel/Button".
    std::string Path() const;

    template <class T, class... Args> T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* Get() const;
    template <class T> void GetAll(std::vector<T*>& out) const;
    template <class T> T* GetInChildren(bool includeInactive = false) const;
    template <class T> void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend void KeepAcrossScenes(GameObject*);
    explicit GameObject(const std::string& name);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged(bool wasActive);
    void RefreshHierarchy();  // recompute activeInHierarchy below here and send calls

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    Scene* scene_ = nullptr;  // meaningful on roots; children follow their root
    bool dying_ = false;      // inside World::DestroyNow: its memory goes when that returns
    size_t worldIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (and its children) or a component at the end of the frame.
void Destroy(GameObject* obj);
void Destroy(Component* c);
// Moves a root object into the set that survives scene loads.
void KeepAcrossScenes(GameObject* obj);

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

// The component as a T, or null. Nothing derives from a final class, so its exact type
// decides, which costs far less than a cast through the class tree.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>) return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}

template <class T> T* GameObject::Get() const {
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
}
template <class T> void GameObject::GetAll(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
}
template <class T> T* GameObject::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (Transform* ch : transform_.children())
        if (T* t = ch->gameObject()->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T> void GameObject::GetAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetAll<T>(out);
    for (Transform* ch : transform_.children()) ch->gameObject()->GetAllInChildren<T>(out, includeInactive);
}
template <class T> T* GameObject::GetInParent() const {
    for (const GameObject* g = this; g;
         g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr)
        if (T* t = g->Get<T>()) return t;
    return nullptr;
}

}  // namespace engine
