// Lifetime under pressure: what user callbacks may do to the world while the engine is
// in the middle of a frame, a teardown, a scene switch or a shutdown. Each case once
// freed memory that was still in use, or left an object behind that should have gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UiTestKit.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A component whose calls run whatever the test hands it.
struct Hook : Component {
    std::function<void(Hook*)> onEnable, onDisable, onDestroy, onUpdate;
    void OnEnable() override { if (onEnable) onEnable(this); }
    void OnDisable() override { if (onDisable) onDisable(this); }
    void OnDestroy() override { if (onDestroy) onDestroy(this); }
    void OnUpdate() override { if (onUpdate) onUpdate(this); }
};

Hook* MakeHook(const std::string& name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->Add<Hook>();
}

void RegisterEmpty() {
    Scenes::Register("test/life/empty", [] { GameObject::Create("inEmpty"); });
}

// A local whose destructor runs when its routine's frame is freed.
struct OnExit {
    std::function<void()> fn;
    ~OnExit() {
        if (fn) fn();
    }
};

}  // namespace

// Scenes::LoadNow from an update, a routine or a click used to free the world under the
// caller: the code after the call then ran on a freed component. It now activates at
// the frame's activation point, and the caller is still whole when the call returns.
TEST(LoadNowDuringAFrame, WaitsForTheActivationPointFromUpdatesRoutinesAndClicks) {
    RegisterEmpty();
    Harness h;
    struct Case {
        const char* name;
        std::function<void(Hook*, std::function<void(Hook*)>)> arm;  // makes `load` run in a frame
    };
    const Case cases[] = {
        {"update", [](Hook* hk, auto load) { hk->onUpdate = load; }},
        {"routine", [](Hook* hk, auto load) {
             hk->StartRoutine([](Hook* self, std::function<void(Hook*)> load) -> Routine {
                 co_await NextFrame();
                 load(self);
             }(hk, load));
         }},
        {"click", [](Hook* hk, auto load) {
             auto stage = uitest::MakeStage();
             Button* b = UiFactory::MakeButton(stage.root, "Go", "Go", {200, 80});
             b->onClick.AddListener([hk, load] { load(hk); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hook* hk = nullptr;
        Scenes::Register("test/life/caller", [&] { hk = MakeHook("caller"); });
        ASSERT_TRUE(h.LoadScene("test/life/caller"));
        bool aliveAfterCall = false, accepted = false, rejected = true;
        int loads = 0;
        c.arm(hk, [&](Hook* self) {
            if (loads++) return;
            accepted = Scenes::LoadNow("test/life/empty");
            rejected = Scenes::LoadNow("test/life/no-such-scene");
            aliveAfterCall = Ref<Hook>(self) && self->isActiveAndEnabled();
            self->onUpdate = nullptr;  // writes to the caller: freed memory if the load ran now
        });
        if (std::string(c.name) == "click") h.Click("Go");
        else h.Frames(2);
        EXPECT_TRUE(accepted);
        EXPECT_FALSE(rejected);
        EXPECT_TRUE(aliveAfterCall);
        EXPECT_EQ(Scenes::Active().name, "test/life/empty") << "activated at the end of that frame";
        EXPECT_EQ(World::Instance().FindObject("caller"), nullptr);
    }
}

// Callbacks that run while an object is being destroyed may re-parent, or add children.
// The whole tree still goes, and nothing outside it is left pointing into freed memory.
TEST(DestroyTeardown, ObjectsMovedOutOfOrAddedToADyingTreeGoWithIt) {
    Harness h({.modules = false});
    GameObject* keep = GameObject::Create("keep");
    GameObject* parent = GameObject::Create("parent");
    Hook* movedByParent = MakeHook("movedByParent", parent->transform());
    Hook* movesItself = MakeHook("movesItself", parent->transform());
    Ref<GameObject> a(movedByParent->gameObject()), b(movesItself->gameObject()), late;
    Hook* parentHook = parent->Add<Hook>();
    parentHook->onDisable = [&](Hook* self) {
        movedByParent->transform()->SetParent(keep->transform());
        late = GameObject::Create("late", self->transform());
        late->Add<Hook>();
    };
    movesItself->onDisable = [&](Hook* self) { self->transform()->SetParent(keep->transform()); };
    int lateDestroyed = 0;
    parentHook->onDestroy = [&](Hook*) {
        if (GameObject* l = late.Get()) l->Get<Hook>()->onDestroy = [&](Hook*) { ++lateDestroyed; };
    };
    Destroy(parent);
    h.Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(late);
    EXPECT_EQ(lateDestroyed, 1) << "what a dying object spawned under itself is torn down with it";
    EXPECT_EQ(keep->transform()->childCount(), 0) << "no child of a live object was freed under it";
    EXPECT_EQ(World::Instance().ObjectCount(), 1u);
}

// Destroy() marks the tree at once; a child moved away later in the frame used to be
// left behind for good, marked as being destroyed and never freed.
TEST(DestroyTeardown, AChildMovedAwayAfterDestroyWasAskedStillGoes) {
    Harness h({.modules = false});
    GameObject* keep = GameObject::Create("keep");
    GameObject* parent = GameObject::Create("parent");
    Hook* child = MakeHook("child", parent->transform());
    Ref<Hook> ref(child);
    Destroy(parent);
    child->transform()->SetParent(keep->transform());
    h.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(keep->transform()->childCount(), 0);
}

// Deactivating walks the children; a child moved away by its OnDisable used to make
// the walk skip its next sibling, which stayed active under an inactive parent.
TEST(Activation, AChildMovedAwayInItsOnDisableDoesNotShieldItsSiblings) {
    Harness h({.modules = false});
    GameObject* keep = GameObject::Create("keep");
    GameObject* parent = GameObject::Create("parent");
    Hook* first = MakeHook("first", parent->transform());
    Hook* second = MakeHook("second", parent->transform());
    Hook* third = MakeHook("third", parent->transform());
    first->onDisable = [keep](Hook* self) { self->transform()->SetParent(keep->transform()); };
    parent->SetActive(false);
    EXPECT_TRUE(first->isActiveAndEnabled()) << "it left for an active parent";
    for (Hook* k : {second, third}) {
        EXPECT_FALSE(k->gameObject()->activeInHierarchy()) << k->name();
        EXPECT_FALSE(k->isActiveAndEnabled()) << k->name();
    }
    parent->SetActive(true);
    for (Hook* k : {second, third}) EXPECT_TRUE(k->isActiveAndEnabled()) << k->name();
}

// Effects spawned from OnDestroy while a scene is switched used to land in the old
// scene after it was freed, and lived on into the new one. They go with the old scene.
TEST(SceneSwitch, WhatTheOldScenesTeardownSpawnsGoesWithIt) {
    RegisterEmpty();
    int fxTornDown = 0;
    Scenes::Register("test/life/spawner", [&] {
        for (int i = 0; i < 20; ++i)
            MakeHook("brick")->onDestroy = [&](Hook*) {
                MakeHook("fx")->onDestroy = [&](Hook*) { ++fxTornDown; };
            };
    });
    Harness h({.scene = "test/life/spawner", .modules = false});
    GameObject* keeper = GameObject::Create("keeper");
    KeepAcrossScenes(keeper);
    Scenes::LoadAsync("test/life/empty");
    h.Frames(3);
    ASSERT_EQ(Scenes::Active().name, "test/life/empty");
    EXPECT_EQ(World::Instance().FindObject("fx"), nullptr);
    EXPECT_EQ(fxTornDown, 20);
    for (auto& o : World::Instance().Objects()) {
        if (!o) continue;
        EXPECT_TRUE(o->scene() == &Scenes::Active() || o.get() == keeper) << o->name();
    }
}

// The same at shutdown: the world used to walk its object list while teardown calls
// appended to it.
TEST(Shutdown, ObjectsSpawnedByTeardownCallsAreTornDownToo) {
    int fxTornDown = 0, spawned = 0;
    {
        Harness h({.modules = false});
        for (int i = 0; i < 64; ++i) {
            Hook* hk = MakeHook("brick");
            auto spawn = [&](Hook*) {
                ++spawned;
                MakeHook("fx")->onDestroy = [&](Hook*) { ++fxTornDown; };
            };
            hk->onDisable = spawn;
            hk->onDestroy = spawn;
        }
        h.Frames(1);
    }
    EXPECT_EQ(spawned, 128);
    EXPECT_EQ(fxTornDown, spawned);
}

// Freeing a routine's frame runs its locals' destructors; one that started or stopped
// routines used to change the scheduler's lists while the scheduler was walking them.
TEST(RoutineTeardown, DestructorsInAFreedFrameMayStartAndStopRoutines) {
    Harness h({.modules = false});
    Hook* owner = MakeHook("owner");
    Hook* other = MakeHook("other");
    Hook* stopper = MakeHook("stopper");
    int exits = 0, laterRan = 0;
    auto later = [](int* ran) -> Routine {
        co_await NextFrame();
        ++*ran;
    };
    auto start = [&](int n) {
        for (int i = 0; i < n; ++i)
            owner->StartRoutine([](Hook* other, int* exits, int* laterRan, auto later) -> Routine {
                OnExit guard{[=] {
                    ++*exits;
                    other->StartRoutine(later(laterRan));
                    other->StopAllRoutines();
                    other->StartRoutine(later(laterRan));
                }};
                co_await Seconds(100);
            }(other, &exits, &laterRan, later));
    };
    // Stopped between frames: the frames are freed at once, inside the stop.
    start(32);
    h.Frames(1);
    owner->gameObject()->SetActive(false);
    EXPECT_EQ(exits, 32);
    // Stopped by a routine: freed after the tick, while it walks its list.
    owner->gameObject()->SetActive(true);
    start(32);
    stopper->StartRoutine([](Hook* owner) -> Routine {
        co_await NextFrame();
        owner->StopAllRoutines();
    }(owner));
    h.Frames(1);
    EXPECT_EQ(exits, 64);
    h.Frames(2);
    // Each batch's stops left only the routine its last guard started on `other`, and
    // each of those two ran.
    EXPECT_EQ(laterRan, 2);
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}
