#pragma once
// What the whole-session tests share: a game that reads real SDL events (keys, mouse,
// pads), started on a plain scene; going to a scene the way the title does, and to the end
// of a run; and where the focus ring stands.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiRect.h"
#include "game/data/Data.h"
#include "game/home/hub/CtrHome.h"
#include "game/play/CtrGame.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

namespace game::testing {

inline engine::testing::HarnessOptions KeyedSessionOptions(const std::string& ads, const std::string& scene = "") {
    static const std::string plain = "test/session/Plain";
    static bool registered = false;
    if (!registered) {
        RegisterPlainScene(plain);
        registered = true;
    }
    return GameOptions({.scene = scene.empty() ? plain : scene,
                        .extra = {{"ads", ads}, {"player-name", "Servicename"}},
                        .systemInput = true});
}

inline bool InScene(const std::string& name) { return engine::Scenes::Active().name == name; }

// Loads `scene` through the play manager once it is free; true when it is the active one.
inline bool GoTo(engine::testing::Harness& h, const std::string& scene) {
    PlayManager* pm = PlayManager::Instance();
    if (!pm || !h.RunUntil([pm] { return !pm->isLoadScene; }, 3)) return false;
    pm->LoadScene(scene, false);
    return h.RunUntil([&] { return InScene(scene); }, 3);
}

// The home screen, once it has come in; null if it never did.
inline CtrHome* GoHome(engine::testing::Harness& h) {
    if (!GoTo(h, Data::scene_home)) return nullptr;
    h.Seconds(1.0);
    return engine::Find<CtrHome>();
}

// Plays turns without aiming until the rows reach the bottom, then lets the continue offer
// come in. Fails the test when the run never starts or never ends.
inline void PlayToTheOffer(engine::testing::Harness& h) {
    CtrGame* g = nullptr;
    ASSERT_TRUE(h.RunUntil([&] { return (g = CtrGame::instance()) && !g->IsLock(); }, 5));
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (!g->isGameOver && !g->IsLock()) g->NextTurn();
            return g->isGameOver;
        },
        60));
    h.Seconds(2);
}

inline std::string Focused() {
    engine::GameObject* go = engine::FocusNavigator::Instance().focused();
    return go ? go->name() : "";
}

// The window point at the centre of a named element; (0, 0) when there is none.
inline engine::Vec2 CentreOf(const std::string& nameOrPath) {
    engine::GameObject* go = engine::World::Instance().FindObject(nameOrPath);
    auto* r = go ? go->Get<engine::UiRect>() : nullptr;
    return r ? r->ScreenCenter() : engine::Vec2{};
}

}  // namespace game::testing
