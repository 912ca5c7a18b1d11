#pragma once
// Shared settings for a subtree: its alpha multiplies into everything below (and into
// nested groups), interactable false keeps every element below from receiving pointer
// events, blocksRaycasts false lets the pointer pass through to what lies behind.
// A group with ignoreParentGroups starts afresh.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined settings at an object, from the active, enabled groups on it and above.
    static float AlphaAt(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);
};

}  // namespace engine
