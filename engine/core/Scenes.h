#pragma once
// Scene registry and asynchronous loads. A load's progress stops at 0.9 until
// activation is allowed; activation happens between frames: the old scene's objects
// (not the surviving ones) are destroyed, then the new scene is built and its
// components get OnCreate/OnEnable, and OnStart before their first frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

struct SceneLoad {
    std::string name;
    float progress = 0;
    bool done = false;
    bool allowActivation = true;
    bool failed = false;  // no such scene
};

class Scenes {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> Names();
    // Unknown scene: logs an error and returns a load that is failed and done.
    static std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    // Loads at once between frames (the first scene, tests). Called during a frame it
    // activates at that frame's activation point instead, like an allowed LoadAsync.
    // False (and logged) for an unknown scene.
    static bool LoadNow(const std::string& name);
    static Scene& Active();
    static void ClearRegistry();
};

}  // namespace engine
