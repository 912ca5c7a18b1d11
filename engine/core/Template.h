#pragma once
// An object template (prefab): a name and a factory that builds a fresh object tree.
// A template's identity (for pool keys) is its address.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<GameObject*()> build;  // returns the root of a new tree
};

// Builds a copy named as its template, placed at pos with rotation rotZ (degrees).
GameObject* CreateFromTemplate(const Template& t, Vec3 pos = {}, float rotZ = 0);

}  // namespace engine
