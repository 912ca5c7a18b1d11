#pragma once
// What is on top. Panels, popups, sheets and the platform's overlays push a layer when
// they open and pop it when they close; only the top layer gets the pointer, the back key
// and keyboard focus. The scene's own screen, beneath every layer, gets them only while
// the stack is empty. Pushes and pops are traced as
//   {"event":"layer","op":"push","name":"Shop"}
//
// A layer is rooted at an object: a press takes effect only when it lands on that object
// or below it; anywhere else it is swallowed (nothing beneath is clicked through). A layer
// whose root is destroyed (its scene went away) is popped at the next frame's input.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class LayerStack {
public:
    using Id = int;

    static LayerStack& Instance();

    // Pushes a layer on top. `onBack` runs when the back key goes down while it is on top
    // (none: the key is swallowed); `onPop` runs once when it leaves the stack, however
    // that happens, to restore what it dimmed or moved. Returns its id (never 0).
    Id Push(const std::string& name, GameObject* root, std::function<void()> onBack = {},
            std::function<void()> onPop = {});
    // Removes the layer wherever it stands; an id not on the stack is ignored.
    void Pop(Id id);
    bool Contains(Id id) const;

    bool Empty() const { return layers_.empty(); }
    int Size() const { return static_cast<int>(layers_.size()); }
    Id TopId() const;  // 0 when empty
    const std::string& TopName() const;
    GameObject* TopRoot() const;
    std::vector<std::string> Names() const;  // bottom first

    // Whether a press on `hit` may reach it: anything while the stack is empty, otherwise
    // only what lies under the top layer's root.
    bool Accepts(const GameObject* hit) const;

    // Once per frame, from the UI module: pops layers whose root is gone, then hands a
    // back key that went down to the top layer (or leaves it for the scene).
    void BeginFrame(bool backDown);
    // The back key went down this frame while no layer was open: the scene's own rule
    // (open the exit popup, pause, go home) may act on it.
    bool BackForScene() const { return backForScene_; }

    void Reset();  // forgets everything without calls (between apps)

private:
    struct Layer {
        Id id = 0;
        std::string name;
        Ref<GameObject> root;
        std::function<void()> onBack, onPop;
    };
    void Remove(size_t index);

    std::vector<Layer> layers_;
    Id next_ = 1;
    bool backForScene_ = false;
};

// A layer owned by a component: Open pushes it (once), Close pops it, and it pops itself
// when its owner goes away, so a layer never outlives what it stands for.
class LayerHandle {
public:
    LayerHandle() = default;
    ~LayerHandle() { Close(); }
    LayerHandle(const LayerHandle&) = delete;
    LayerHandle& operator=(const LayerHandle&) = delete;

    void Open(const std::string& name, GameObject* root, std::function<void()> onBack = {},
              std::function<void()> onPop = {});
    void Close();
    // On the stack (it may have been popped by the stack itself when its root went away).
    bool isOpen() const;
    bool onTop() const;

private:
    LayerStack::Id id_ = 0;
};

}  // namespace engine
