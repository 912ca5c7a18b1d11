/*
 * Answers what the groups on an object and its ancestors add up to: alphas multiply, while the two
 * switches hold only if every counted group has them on. With no group found the starting value
 * stands: opaque, interactable and blocking the pointer.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class F>
void ForGroups(const GameObject* go, F&& fn) {
    // Asked for every control on every frame: walks the components in place, no list.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroyRequested() || !g->enabled()) continue;
            fn(*g);
            // Only noted here, so the group itself and any others on this object still count
            // before the walk ends.
            stop |= g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
