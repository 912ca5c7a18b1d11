#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class F>
void ForGroups(const GameObject* go, F&& fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject()->GetAll(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            fn(*g);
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
