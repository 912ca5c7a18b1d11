#pragma once
// Small helpers for the scene-flow tests: a plain scene with a camera, and a tap on a
// named UI element through the real pointer path (press, then release, a frame apart).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiRect.h"

namespace game::testing {

// A scene holding only a main camera, registered under `name`.
inline void RegisterPlainScene(const std::string& name) {
    engine::Scenes::Register(name, [] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->Add<engine::Camera>();
    });
}

// Taps the centre of the element found by name or path; false if there is none.
inline bool Tap(engine::testing::Harness& h, const std::string& nameOrPath) {
    engine::GameObject* go = engine::World::Instance().FindObject(nameOrPath);
    engine::UiRect* r = go ? go->Get<engine::UiRect>() : nullptr;
    if (!r) return false;
    engine::Vec2 c = r->ScreenCenter();
    engine::Input::InjectPress(c.x, c.y);
    h.Frames(1);
    engine::Input::InjectRelease(c.x, c.y);
    h.Frames(1);
    return true;
}

inline void PressBack(engine::testing::Harness& h) {
    engine::Input::InjectBack();
    h.Frames(1);
}

// How many trace events of `event` carry the field name == value (or start with it).
inline int CountTrace(engine::testing::Harness& h, const std::string& event, const std::string& namePrefix) {
    int n = 0;
    for (const auto& e : h.TraceEvents())
        if (e.value("event", "") == event && e.value("name", "").rfind(namePrefix, 0) == 0) ++n;
    return n;
}

}  // namespace game::testing
