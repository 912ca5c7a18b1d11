// Object pools: naming, first-returned-first-reused, the limit, delayed returns on game
// time, clean-up of waiting copies, the registry across scenes, and every logged failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/pool/Pool.h"
#include "game/pool/PoolManager.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Template;
using engine::Vec3;
using game::Pool;
using game::PoolManager;

namespace {

// Records the pool's notifications and whether the copy was enabled when each arrived.
struct Probe : engine::Component, Pool::Listener {
    std::vector<std::string> heard;
    // The state is read at the moment of the call, so the text pins the order of steps: "spawn on"
    // means the copy was enabled before it was told, and "despawn on" means it was told before it
    // was disabled.
    void OnSpawn() override { heard.push_back(std::string("spawn ") + (gameObject()->activeSelf() ? "on" : "off")); }
    void OnDespawn() override { heard.push_back(std::string("despawn ") + (gameObject()->activeSelf() ? "on" : "off")); }
};

// The root is built under a different name from the template's, so a copy called Brick001 must
// have been renamed by the pool. The child carries its own Probe to show that notifications reach
// below the root.
Template MakeTemplate(const std::string& name) {
    return {name, [] {
                auto* root = GameObject::Create("built");
                root->Add<Probe>();
                GameObject::Create("child", root->transform())->Add<Probe>();
                return root;
            }};
}

engine::testing::HarnessOptions NoModules() {
    engine::testing::HarnessOptions o;
    o.modules = false;
    return o;
}

// The registry is static and would carry entries from one test into the next, so it is emptied on
// both sides of each test. Its keys are template addresses, and the destructor body clears them
// while the templates still exist. The time scale is restored there too, since a test that stops
// early could leave the clock paused.
class PoolTest : public ::testing::Test {
protected:
    PoolTest() { PoolManager::Pools.clear(); }
    ~PoolTest() override {
        engine::Time::SetScale(1);
        PoolManager::Pools.clear();
    }

    // Looks up by the template's address, not its name, and uses find so that asking about an
    // unknown template adds no entry.
    Pool* PoolOf(const Template& t) {
        auto it = PoolManager::Pools.find(&t);
        return it == PoolManager::Pools.end() ? nullptr : it->second.Get();
    }
    // Counts whole-line matches at one exact level, so a message logged at the wrong severity
    // counts as absent.
    int Lines(LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& l : h.Log()) n += (l.level == level && l.text == text);
        return n;
    }
    // An expired reference stays in the result as "(gone)", so a dead entry still held in a list
    // shows up in a comparison instead of being hidden.
    static std::vector<std::string> Names(const std::vector<Ref<GameObject>>& list) {
        std::vector<std::string> out;
        for (auto& r : list) out.push_back(r ? r->name() : "(gone)");
        return out;
    }

    // Declared before the templates, so the harness is up before they are made and is torn down
    // after them.
    engine::testing::Harness h{NoModules()};
    Template brick = MakeTemplate("Brick");
    Template rocket = MakeTemplate("Roket");
};

}  // namespace

TEST_F(PoolTest, SpawningAnUnpooledTemplateCreatesItsPoolOnce) {
    const std::string info = "Prefab not found in existing pool: Brick New Pool has been created.";
    GameObject* a = PoolManager::Spawn(&brick, {1, 2, 0}, 30);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Lines(LogLevel::Info, info), 1);
    Pool* pool = PoolOf(brick);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name(), "Pool Brick");
    // A pool made on demand starts with nothing preloaded and no cap.
    EXPECT_EQ(pool->preLoad, 0);
    EXPECT_FALSE(pool->limit);
    EXPECT_EQ(a->name(), "Brick001");
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_EQ(a->transform()->position(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(a->transform()->rotation(), 30);

    GameObject* b = PoolManager::Spawn(&brick, {}, 0);
    EXPECT_NE(b, a);
    EXPECT_EQ(Lines(LogLevel::Info, info), 1);  // no second message
    EXPECT_EQ(pool->totalCount(), 2);
}

TEST_F(PoolTest, PreloadedCopiesAreNumberedByTheirPlaceInThePool) {
    PoolManager::CreatePool(&brick, 3, false, 0);
    Pool* pool = PoolOf(brick);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Names(pool->inactive), (std::vector<std::string>{"Brick001", "Brick002", "Brick003"}));
    for (auto& c : pool->inactive) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->transform()->parent(), pool->transform());
    }
    std::vector<std::string> handed;
    for (int i = 0; i < 4; ++i) handed.push_back(PoolManager::Spawn(&brick, {}, 0)->name());
    // The first three come from the waiting list in order. The fourth finds it empty, so a new
    // copy is made and numbered after the three the pool holds: 3 + 1 gives Brick004.
    EXPECT_EQ(handed, (std::vector<std::string>{"Brick001", "Brick002", "Brick003", "Brick004"}));
    EXPECT_TRUE(pool->inactive.empty());
    EXPECT_EQ(pool->totalCount(), 4);

    PoolManager::CreatePool(&rocket, 1000, false, 0);
    Pool* big = PoolOf(rocket);
    ASSERT_EQ(big->inactive.size(), 1000u);
    // Numbers are one more than the index and padded to at least three digits: index 11 gives 012,
    // 998 gives 999, and 999 gives 1000 with its fourth digit kept.
    EXPECT_EQ(big->inactive[11]->name(), "Roket012");
    EXPECT_EQ(big->inactive[998]->name(), "Roket999");
    EXPECT_EQ(big->inactive[999]->name(), "Roket1000");
}

TEST_F(PoolTest, FirstReturnedIsFirstReused) {
    PoolManager::CreatePool(&brick, 0, false, 0);
    GameObject* a = PoolManager::Spawn(&brick, {}, 0);
    GameObject* b = PoolManager::Spawn(&brick, {}, 0);
    GameObject* c = PoolManager::Spawn(&brick, {}, 0);
    // Returned as a, c, b, which differs from the order they were made. Reuse by number would give
    // b second, and last-in-first-out would give b first, so only a queue passes.
    PoolManager::Despawn(a, 0);
    PoolManager::Despawn(c, 0);
    PoolManager::Despawn(b, 0);
    EXPECT_EQ(PoolManager::Spawn(&brick, {}, 0), a);
    EXPECT_EQ(PoolManager::Spawn(&brick, {}, 0), c);
    EXPECT_EQ(PoolManager::Spawn(&brick, {}, 0), b);
    EXPECT_EQ(PoolOf(brick)->totalCount(), 3);  // nothing new was made
    Pool* pool = PoolOf(brick);
    // The active list follows the order of handing out, here a, c, b, and not the numbers.
    EXPECT_EQ(Names(pool->active), (std::vector<std::string>{"Brick001", "Brick003", "Brick002"}));
}

TEST_F(PoolTest, AWaitingCopyDestroyedBySomeoneElseIsSkippedInReuseOrder) {
    PoolManager::CreatePool(&brick, 3, false, 0);
    Pool* pool = PoolOf(brick);
    ASSERT_EQ(pool->inactive.size(), 3u);
    GameObject* first = PoolManager::Spawn(&brick, {}, 0);  // a spawn with nothing gone
    EXPECT_EQ(first->name(), "Brick001");
    // Destroyed behind the pool's back, so its waiting list still has an entry for Brick002, now
    // at the front.
    engine::Destroy(pool->inactive.front().Get());  // Brick002, waiting
    h.Frames(1);
    GameObject* next = PoolManager::Spawn(&brick, {}, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Brick003");
    EXPECT_EQ(Names(pool->active), (std::vector<std::string>{"Brick001", "Brick003"}));
    // Both entries have left the list: the dead one was dropped on the way and Brick003 was handed
    // out.
    EXPECT_TRUE(pool->inactive.empty());
}

TEST_F(PoolTest, ALimitedPoolHandsOutNoMoreThanItsCap) {
    // Preloads one copy and caps the pool at one, so the first spawn uses up the whole allowance.
    PoolManager::CreatePool(&rocket, 1, true, 1);
    GameObject* first = PoolManager::Spawn(&rocket, {}, 0);
    ASSERT_NE(first, nullptr);
    // At the cap a spawn returns null, so callers of a limited pool must check the result.
    EXPECT_EQ(PoolManager::Spawn(&rocket, {}, 0), nullptr);
    EXPECT_EQ(PoolOf(rocket)->totalCount(), 1);
    PoolManager::Despawn(first, 0);
    EXPECT_EQ(PoolManager::Spawn(&rocket, {}, 0), first);
    EXPECT_EQ(PoolManager::Spawn(&rocket, {}, 0), nullptr);

    // A rocket destroyed by someone else no longer holds the place.
    Ref<GameObject> firstRef = first;
    engine::Destroy(first);
    h.Frames(1);
    ASSERT_FALSE(firstRef);
    Ref<GameObject> next = PoolManager::Spawn(&rocket, {}, 0);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->activeSelf());
    // Still 1: the destroyed rocket is no longer counted, which is what made room for its
    // replacement.
    EXPECT_EQ(PoolOf(rocket)->totalCount(), 1);
}

TEST_F(PoolTest, ReturnedCopiesComeHomeDisabledAndAreToldInOrder) {
    PoolManager::CreatePool(&brick, 1, false, 0);
    Pool* pool = PoolOf(brick);
    GameObject* row = GameObject::Create("Row");
    row->transform()->SetPosition({0, 5, 0});

    GameObject* a = PoolManager::Spawn(&brick, {2, 0, 0}, 0);
    auto* rootProbe = a->Get<Probe>();
    auto* childProbe = a->transform()->GetChild(0)->gameObject()->Get<Probe>();
    // From here the copy is no longer a child of its pool. GetPool still finds it, so ownership
    // does not depend on the parent, and the return has to move it back under the pool.
    a->transform()->SetParent(row->transform(), true);  // rows carry their bricks while out
    EXPECT_EQ(PoolManager::GetPool(a), pool);

    PoolManager::Despawn(a, 0);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_EQ(row->transform()->childCount(), 0);
    // GetPool knows only copies that are out; one that has come home has no pool by this lookup.
    EXPECT_EQ(PoolManager::GetPool(a), nullptr);

    GameObject* again = PoolManager::Spawn(&brick, {-1, 3, 0}, 90);
    ASSERT_EQ(again, a);
    EXPECT_TRUE(a->activeSelf());
    // The exact position shows that nothing is left over from the row it hung under at height 5.
    EXPECT_EQ(a->transform()->position(), Vec3(-1, 3, 0));
    EXPECT_FLOAT_EQ(a->transform()->rotation(), 90);
    const std::vector<std::string> expected = {"spawn on", "despawn on", "spawn on"};
    EXPECT_EQ(rootProbe->heard, expected);
    EXPECT_EQ(childProbe->heard, expected);
}

TEST_F(PoolTest, ReturningTwiceOrReturningAStrangerIsLoggedAndChangesNothing) {
    GameObject* a = PoolManager::Spawn(&brick, {}, 0);
    PoolManager::Despawn(a, 0);
    // The copy is already waiting, so the lookup fails and an error is logged. Adding it to the
    // list again would let one object be handed out twice.
    PoolManager::Despawn(a, 0);
    EXPECT_EQ(Lines(LogLevel::Error, "PoolManager couldn't find Pool for instance: Brick001"), 1);
    EXPECT_EQ(PoolOf(brick)->inactive.size(), 1u);

    GameObject* stranger = GameObject::Create("Stranger");
    PoolManager::Despawn(stranger, 0);
    // A delayed return of an unknown object is reported at the call itself: both lines are there
    // before any frame has run.
    PoolManager::Despawn(stranger, 2.0f);
    EXPECT_EQ(Lines(LogLevel::Error, "PoolManager couldn't find Pool for instance: Stranger"), 2);
    EXPECT_TRUE(stranger->activeSelf());
    PoolManager::Despawn(nullptr, 0);  // quietly nothing
}

TEST_F(PoolTest, DelayedReturnWaitsOnGameTime) {
    GameObject* a = PoolManager::Spawn(&brick, {}, 0);
    PoolManager::Despawn(a, 1.0f);
    // 0.9 s and then 1.1 s in total bracket the one-second delay from both sides.
    h.Seconds(0.9);
    EXPECT_TRUE(a->activeSelf());
    h.Seconds(0.2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(PoolOf(brick)->inactive.size(), 1u);

    // Paused game time holds the return however long real time runs.
    ASSERT_EQ(PoolManager::Spawn(&brick, {}, 0), a);
    PoolManager::Despawn(a, 1.0f);
    h.Seconds(0.5);
    engine::Time::SetScale(0);
    h.Seconds(5);
    EXPECT_TRUE(a->activeSelf());
    engine::Time::SetScale(1);
    // Only scaled time counts: 0.5 s before the pause and 0.4 s after make 0.9 s, so the copy is
    // still out. The next 0.2 s brings it to 1.1 s and the copy goes home.
    h.Seconds(0.4);
    EXPECT_TRUE(a->activeSelf());
    h.Seconds(0.2);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(PoolTest, DelayedReturnOfACopyReturnedMeanwhileDoesNothing) {
    GameObject* a = PoolManager::Spawn(&brick, {}, 0);
    PoolManager::Despawn(a, 1.0f);
    h.Seconds(0.3);
    PoolManager::Despawn(a, 0);
    // Runs to 1.8 s, well past the pending return's due time of 1.0 s. That return must notice the
    // copy is already home, or it would log the error for a copy without a pool.
    h.Seconds(1.5);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(PoolOf(brick)->inactive.size(), 1u);
    // Info lines are allowed because the first spawn reports the new pool; anything above that
    // level fails.
    for (const auto& l : h.Log()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;

    // A copy destroyed while its return is pending is simply forgotten.
    GameObject* b = PoolManager::Spawn(&brick, {}, 0);
    PoolManager::Despawn(b, 0.5f);
    // Destroyed with half a second still to wait, so the pending return comes due for an object
    // that no longer exists.
    engine::Destroy(b);
    h.Seconds(1);
    for (const auto& l : h.Log()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

TEST_F(PoolTest, DestroyAllInactiveClearsWaitingCopiesOnly) {
    PoolManager::CreatePool(&brick, 2, false, 0);
    PoolManager::CreatePool(&rocket, 0, false, 0);
    std::vector<GameObject*> bricks;
    for (int i = 0; i < 5; ++i) bricks.push_back(PoolManager::Spawn(&brick, {}, 0));
    // Brick001 to Brick004 go back and Brick005 stays out, giving four waiting copies against a
    // preLoad of 2.
    for (int i = 0; i < 4; ++i) PoolManager::Despawn(bricks[i], 0);
    GameObject* rocketOut = PoolManager::Spawn(&rocket, {}, 0);
    GameObject* rocketWaiting = PoolManager::Spawn(&rocket, {}, 0);
    PoolManager::Despawn(rocketWaiting, 0);
    // References are taken while the copies are alive, because the raw pointers could not be
    // tested once some are destroyed.
    std::vector<Ref<GameObject>> refs(bricks.begin(), bricks.end());
    Ref<GameObject> rocketWaitingRef = rocketWaiting;

    // Keep the first preLoad waiting copies (the longest waiting), drop the rest.
    PoolManager::DestroyAllInactive(true);
    h.Frames(1);
    EXPECT_EQ(Names(PoolOf(brick)->inactive), (std::vector<std::string>{"Brick001", "Brick002"}));
    EXPECT_TRUE(refs[0] && refs[1]);
    EXPECT_FALSE(refs[2] || refs[3]);
    EXPECT_FALSE(rocketWaitingRef);  // preLoad 0 keeps none

    // With false the preLoad count is ignored and every waiting copy goes; copies that are out are
    // not touched.
    PoolManager::DestroyAllInactive(false);
    h.Frames(1);
    EXPECT_TRUE(PoolOf(brick)->inactive.empty());
    EXPECT_TRUE(PoolOf(rocket)->inactive.empty());
    EXPECT_FALSE(refs[0] || refs[1]);
    ASSERT_TRUE(refs[4]);
    EXPECT_TRUE(refs[4]->activeSelf());
    EXPECT_TRUE(rocketOut->activeSelf());
    EXPECT_EQ(PoolManager::GetPool(rocketOut), PoolOf(rocket));

    // Fresh copies after a clean-up keep counting from what the pool still holds.
    GameObject* fresh = PoolManager::Spawn(&brick, {}, 0);
    // Only Brick005 is still held, so the next number is 1 + 1. Numbers come from the current
    // total, so a name can return after a clean-up.
    EXPECT_EQ(fresh->name(), "Brick002");
}

TEST_F(PoolTest, DestroyCountTakesTheMostRecentlyReturnedFirst) {
    PoolManager::CreatePool(&brick, 4, false, 0);
    Pool* pool = PoolOf(brick);
    // Takes from the back of the waiting list, so Brick004 goes. The calls with 0 and -3 remove
    // nothing.
    pool->DestroyCount(1);
    pool->DestroyCount(0);
    pool->DestroyCount(-3);
    EXPECT_EQ(Names(pool->inactive), (std::vector<std::string>{"Brick001", "Brick002", "Brick003"}));

    pool->DestroyCount(10);
    EXPECT_EQ(Lines(LogLevel::Warning,
                    "Destroy Count value: 10 is greater than inactive Count: 3. Destroying all available "
                    "inactive objects of type: Brick. Use DestroyUnused(false) instead to achieve the same."),
              1);
    EXPECT_TRUE(pool->inactive.empty());
    // The list is emptied at once, but the objects leave the hierarchy only when the frame has
    // run.
    h.Frames(1);
    EXPECT_EQ(pool->transform()->childCount(), 0);
}

TEST_F(PoolTest, DeactivatePoolReturnsEveryCopyThatIsOut) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(PoolManager::Spawn(&brick, {}, 0));
    PoolManager::DeactivatePool(&brick);
    for (GameObject* c : out) EXPECT_FALSE(c->activeSelf()) << c->name();
    Pool* pool = PoolOf(brick);
    EXPECT_TRUE(pool->active.empty());
    // The copies go back last-out first, which reverses the waiting list: the next spawn would
    // hand out Brick003.
    EXPECT_EQ(Names(pool->inactive), (std::vector<std::string>{"Brick003", "Brick002", "Brick001"}));
}

TEST_F(PoolTest, DestroyPoolTakesItsCopiesAndItsEntry) {
    PoolManager::CreatePool(&brick, 2, false, 0);
    PoolManager::CreatePool(&rocket, 1, false, 0);
    Ref<GameObject> copy = PoolManager::Spawn(&brick, {}, 0);
    Ref<GameObject> poolObject = PoolOf(brick)->gameObject();
    PoolManager::DestroyPool(&brick);
    // The entry is gone at once, before the pool object and its copies are destroyed in the next
    // frame.
    EXPECT_EQ(PoolManager::Pools.count(&brick), 0u);
    h.Frames(1);
    EXPECT_FALSE(poolObject);
    EXPECT_FALSE(copy);

    PoolManager::DestroyAllPools();
    EXPECT_TRUE(PoolManager::Pools.empty());
    EXPECT_NE(PoolManager::Spawn(&brick, {}, 0), nullptr);  // a new pool, as for any template
    // The first brick pool came from CreatePool, which does not write this line, so the one match
    // belongs to the spawn just above.
    EXPECT_EQ(Lines(LogLevel::Info, "Prefab not found in existing pool: Brick New Pool has been created."), 1);
}

TEST_F(PoolTest, EveryFailureIsLoggedAtItsLevel) {
    struct Case {
        const char* what;
        std::function<void()> act;
        LogLevel level;
        std::string text;
    };
    Template nameless = MakeTemplate("Ghost");
    // The table is built before the brick pool exists. That works because each action looks its
    // pool up only when it runs, after the CreatePool below.
    const Case cases[] = {
        {"create twice", [&] { PoolManager::CreatePool(&brick, 0, false, 0); },
         LogLevel::Error, "Pool Manager already contains Pool for prefab: Brick"},
        {"register twice", [&] { PoolManager::Add(PoolOf(brick)); },
         LogLevel::Error, "Pool with prefab Brick has already been added to Pools Dictionary."},
        {"register without template", [&] {
             auto* go = GameObject::Create("Loose Pool");
             PoolManager::Add(go->Add<Pool>());
         }, LogLevel::Error, "Prefab of pool: Loose Pool is empty! Can't add pool to Pools Dictionary."},
        {"preload without template", [&] { GameObject::Create("Empty Pool")->Add<Pool>()->PreLoad(); },
         LogLevel::Warning, "Prefab in pool empty! No Preload happening. Please check references."},
        {"return to the wrong pool", [&] {
             // This spawn gives the rocket a pool of its own, so its copy is a valid one that the
             // brick pool does not hold. The pool's own Despawn is called directly, since
             // PoolManager would pick the right pool.
             GameObject* r = PoolManager::Spawn(&rocket, {}, 0);
             PoolOf(brick)->Despawn(r);
         }, LogLevel::Warning, "Can't despawn - Instance not found: Roket001 in Pool Pool Brick"},
        {"deactivate unknown", [&] { PoolManager::DeactivatePool(&nameless); },
         LogLevel::Error, "PoolManager couldn't find Pool for prefab to deactivate: Ghost"},
        {"destroy unknown", [&] { PoolManager::DestroyPool(&nameless); },
         LogLevel::Error, "PoolManager couldn't find Pool for prefab to destroy: Ghost"},
    };
    PoolManager::CreatePool(&brick, 1, false, 0);
    for (const auto& c : cases) {
        c.act();
        // Exactly one match means the failure was reported once, with this wording and at this
        // level.
        EXPECT_EQ(Lines(c.level, c.text), 1) << c.what;
    }
    EXPECT_EQ(PoolOf(brick)->inactive.size(), 1u);  // the failed calls preloaded nothing more
    // Asking to deactivate or destroy an unknown template must not leave an empty entry behind.
    EXPECT_EQ(PoolManager::Pools.count(&nameless), 0u);
}

// Pools are scene objects: building them inside a scene sets each up once, and a scene
// that is loaded again builds its pools afresh instead of tripping over the old entries.
TEST_F(PoolTest, PoolsFollowTheirScene) {
    // The builder runs at each load of the scene, so the pool is created again every time
    // test/pools is opened.
    engine::Scenes::Register("test/pools", [this] { PoolManager::CreatePool(&brick, 3, false, 0); });
    engine::Scenes::Register("test/empty", [] {});
    ASSERT_TRUE(h.LoadScene("test/pools"));
    Pool* pool = PoolOf(brick);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->inactive.size(), 3u);
    // Setting the pool up twice would have logged an error about an existing entry.
    for (const auto& l : h.Log()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    GameObject* out = PoolManager::Spawn(&brick, {}, 0);
    EXPECT_EQ(out->name(), "Brick001");

    // Leaving for an empty scene takes the first pool away with its scene. An entry left behind
    // would make the second CreatePool fail as a duplicate.
    ASSERT_TRUE(h.LoadScene("test/empty"));
    ASSERT_TRUE(h.LoadScene("test/pools"));
    for (const auto& l : h.Log()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    ASSERT_NE(PoolOf(brick), nullptr);
    EXPECT_EQ(PoolOf(brick)->inactive.size(), 3u);
    // Counting starts again at 001, so this is a new pool and not the old one with Brick001 still
    // out.
    EXPECT_EQ(PoolManager::Spawn(&brick, {}, 0)->name(), "Brick001");
}

TEST_F(PoolTest, TheRegistryEndsWithTheObjectThatCarriesIt) {
    GameObject* holder = GameObject::Create("Pools");
    // Pools is static, but its contents are tied to the life of this component: destroying the
    // holder empties it, though the pools were registered through static calls.
    holder->Add<PoolManager>();
    PoolManager::CreatePool(&brick, 1, false, 0);
    PoolManager::CreatePool(&rocket, 1, false, 0);
    EXPECT_EQ(PoolManager::Pools.size(), 2u);
    engine::Destroy(holder);
    h.Frames(1);
    EXPECT_TRUE(PoolManager::Pools.empty());
}
