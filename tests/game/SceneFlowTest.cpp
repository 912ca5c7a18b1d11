// Scene switching through the play manager: one switch at a time, normal speed, input
// back on afterwards, the camera-flash sounds, unknown scenes, and the singleton base.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Trace.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/InputDispatcher.h"
#include "game/data/Data.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "game/core/Singleton.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::PlayManager;
using game::SceneType;

namespace {

// Runs a complete game app in a harness for the tests and drives scene switches, the singleton
// base and controller registration from outside. FlowOptions supplies the start scene test/flow/A,
// and its first call registers the three plain scenes once per process, so later harnesses rely on
// those registrations outliving an app. A switch test calls LoadScene, steps frames through
// FinishLoad until isLoadScene drops, and then reads the result from live objects, the log and the
// trace. The singleton and controller tests mostly load with Scenes::LoadNow instead, which leaves
// the play manager's switch out of the picture.
struct FlowScenes {
    FlowScenes() {
        for (const char* n : {"test/flow/A", "test/flow/B", "test/flow/C"}) game::testing::RegisterPlainScene(n);
    }
};

// The static local is built on the first call, before the options are returned, so the start scene
// is registered by the time a harness is constructed with them.
engine::testing::HarnessOptions FlowOptions() {
    static FlowScenes once;
    return game::testing::GameOptions({.scene = "test/flow/A"});
}

// Runs until the play manager's switch is over (or 5 s pass).
bool FinishLoad(engine::testing::Harness& h, PlayManager* pm) {
    // The flag says only that the switch is over, not that it worked: it also drops for an unknown
    // scene. Callers therefore assert this result to rule out the timeout and check the active
    // scene separately.
    return h.RunUntil([pm] { return !pm->isLoadScene; }, 5.0);
}

int SceneEvents(engine::testing::Harness& h, const std::string& name) {
    // CountTrace matches by prefix, so a scene named test/flow/B2 would count as B too. The three
    // test scenes differ in their last letter, which keeps their counts apart.
    return game::testing::CountTrace(h, "scene", name);
}

// Used as a prefix for trace names and for clip names, so a name with something after this text
// still counts as a flash.
const std::string kFlash = "sound_gameover_sfx_cameraflash";

}  // namespace

TEST(SceneFlow, PlayManagerIsCreatedOnceWithItsCommonLayerAndSurvivesLoads) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->gameObject()->name(), "(Singleton) PlayManager");
    ASSERT_TRUE(pm->commonUI);
    // The layer hangs under the manager and so goes wherever the manager goes.
    EXPECT_EQ(pm->commonUI->transform()->parent(), pm->transform());
    EXPECT_EQ(pm->sceneType, SceneType::None);

    pm->LoadScene("test/flow/B", false);
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_EQ(engine::Scenes::Active().name, "test/flow/B");
    EXPECT_EQ(PlayManager::Instance(), pm);
    EXPECT_TRUE(pm->commonUI);
    // Instance() returns one object and would not reveal a second one, so the world is searched
    // for duplicates after the load.
    EXPECT_EQ(engine::FindAll<PlayManager>().size(), 1u);
    EXPECT_EQ(engine::FindAll<game::CommonUI>().size(), 1u);
}

TEST(SceneFlow, SecondRequestInTheSameFrameIsDroppedNotQueued) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    pm->LoadScene("test/flow/B", false);
    // No frame runs between the two calls, so this one meets a switch that has only just been
    // requested.
    pm->LoadScene("test/flow/C", false);
    ASSERT_TRUE(FinishLoad(h, pm));
    // Gives a request that was wrongly queued time to run; without the wait, the checks on C could
    // pass just before its load began.
    h.Seconds(1);
    EXPECT_EQ(engine::Scenes::Active().name, "test/flow/B");
    EXPECT_EQ(SceneEvents(h, "test/flow/C"), 0);
    EXPECT_EQ(SceneEvents(h, "test/flow/B"), 1);

    // Once idle again, a new request goes through.
    pm->LoadScene("test/flow/C", false);
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_EQ(engine::Scenes::Active().name, "test/flow/C");
}

TEST(SceneFlow, LoadRequestedWhilePausedRunsAtNormalSpeed) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    engine::Time::SetScale(0);
    pm->LoadScene("test/flow/B", false);
    // Read before any frame has run, so the speed has to be put back inside LoadScene itself.
    EXPECT_EQ(engine::Time::scale(), 1.f);
    // Someone pausing again during the switch does not outlast it.
    h.Frames(1);
    // The frame before this lets the switch get under way. This pause comes after the reset in
    // LoadScene, so only a later reset can bring the scale back to 1.
    engine::Time::SetScale(0);
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_EQ(engine::Scenes::Active().name, "test/flow/B");
    EXPECT_EQ(engine::Time::scale(), 1.f);
}

TEST(SceneFlow, InputIsOnAfterEveryLoadEvenIfTurnedOffBefore) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    h.Frames(1);
    ASSERT_TRUE(engine::InputDispatcher::AnyActive());
    // Turned off before the load on purpose: a switch that merely restored the input state it
    // found would leave input off and fail the last check.
    pm->SetIsTouch(false);
    EXPECT_FALSE(engine::InputDispatcher::AnyActive());
    pm->LoadScene("test/flow/B", false);
    h.Frames(1);
    EXPECT_FALSE(engine::InputDispatcher::AnyActive()) << "input stays off until the switch is over";
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_TRUE(engine::InputDispatcher::AnyActive());
}

TEST(SceneFlow, UnknownSceneLogsAnErrorAndLeavesTheCurrentSceneRunning) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    pm->LoadScene("test/flow/NoSuchScene", false);
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_TRUE(h.Logged("test/flow/NoSuchScene"));
    bool error = false;
    // Logged() above does not look at the level. Here one and the same entry must be an error and
    // name the scene, because && binds tighter than |=.
    for (const auto& l : h.Log()) error |= l.level == engine::LogLevel::Error && l.text.find("NoSuchScene") != std::string::npos;
    EXPECT_TRUE(error);
    EXPECT_EQ(engine::Scenes::Active().name, "test/flow/A");
    EXPECT_TRUE(pm->commonUI);
    // The failed switch does not block the next one.
    pm->LoadScene("test/flow/B", false);
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_EQ(engine::Scenes::Active().name, "test/flow/B");
}

TEST(SceneFlow, ResultSceneSetsItsTypeAndAnUntypedSceneKeepsIt) {
    // The result scene's name stands for a real scene type; use it only if nobody has
    // registered the real one in this build.
    if (!engine::Scenes::IsRegistered(game::Data::scene_result)) game::testing::RegisterPlainScene(game::Data::scene_result);
    {
        engine::testing::Harness h(FlowOptions());
        PlayManager* pm = PlayManager::Instance();
        // The result scene goes first because a new manager starts at None; loading B alone could
        // not show that an earlier type is kept.
        pm->LoadScene(game::Data::scene_result, false);
        ASSERT_TRUE(FinishLoad(h, pm));
        EXPECT_EQ(pm->sceneType, SceneType::Result);
        EXPECT_EQ(pm->GetSceneName(), game::Data::scene_result);
        EXPECT_EQ(pm->scene, game::Data::scene_result);
        // A scene without a type of its own leaves the last one in place.
        pm->LoadScene("test/flow/B", false);
        ASSERT_TRUE(FinishLoad(h, pm));
        EXPECT_EQ(pm->sceneType, SceneType::Result);
    }
}

TEST(SceneFlow, CameraSoundPlaysExactlyFiveFlashes) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    pm->CameraSound();
    // Has to cover all five flashes and still leave time for a sixth to show up in the count.
    h.Seconds(3);
    EXPECT_EQ(game::testing::CountTrace(h, "sound", kFlash), 5);
    int played = 0;
    // The trace and the audio module's own list are counted separately, so a flash that is traced
    // but never reaches the module is noticed. rfind with position 0 is a starts-with test.
    for (const auto& r : engine::AudioModule::Played()) played += r.clip.rfind(kFlash, 0) == 0 ? 1 : 0;
    EXPECT_EQ(played, 5) << "every flash has a clip and is heard";
}

TEST(SceneFlow, CameraFlashLoopGoesOnUntilTheNextLoadIsDone) {
    engine::testing::Harness h(FlowOptions());
    PlayManager* pm = PlayManager::Instance();
    pm->CameraSoundLoop();
    pm->CameraSoundLoop();  // a second loop ends with the first
    h.Seconds(1.5);
    const int before = game::testing::CountTrace(h, "sound", kFlash);
    // At the slowest pace a loop gives 1.5 / 0.3 = 5 flashes, so two loops give at least 10.
    EXPECT_GE(before, 10);  // two loops, one flash every 0.1 to 0.3 s each
    ASSERT_TRUE(pm->isCameraSound);

    pm->LoadScene("test/flow/B", false);
    ASSERT_TRUE(FinishLoad(h, pm));
    EXPECT_FALSE(pm->isCameraSound);
    EXPECT_FALSE(pm->cameraCoroutine);
    const int atLoad = game::testing::CountTrace(h, "sound", kFlash);
    EXPECT_GT(atLoad, before) << "the loop went on through the switch";
    // A loop still alive would add at least six flashes in two seconds, even at 0.3 s apart, so an
    // unchanged count means both have ended.
    h.Seconds(2);
    EXPECT_EQ(game::testing::CountTrace(h, "sound", kFlash), atLoad);
}

// --- Singleton -------------------------------------------------------------------

namespace {
// Adds nothing to the base, so the tests see the base's own behaviour. Being a separate type, it
// can be destroyed and marked as quitting without touching the game's managers.
class TestManager : public game::Singleton<TestManager> {};
}  // namespace

TEST(Singleton, CreatesOneNamedSurvivingInstanceOnFirstUse) {
    engine::testing::Harness h(FlowOptions());
    TestManager* m = TestManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "(Singleton) TestManager");
    EXPECT_EQ(TestManager::Instance(), m);
    ASSERT_TRUE(engine::Scenes::LoadNow("test/flow/B"));
    h.Frames(1);
    EXPECT_EQ(TestManager::Instance(), m) << "kept across scene loads";
}

TEST(Singleton, TwoObjectsOfOneTypeLogTheErrorAndCreateNothing) {
    engine::testing::Harness h(FlowOptions());
    auto* a = engine::GameObject::Create("ManagerA")->Add<TestManager>();
    engine::GameObject::Create("ManagerB")->Add<TestManager>();
    // The first Instance() call comes after both objects exist, so it has to find them in the
    // world. It answers with the first one and logs the error.
    EXPECT_EQ(TestManager::Instance(), a);
    EXPECT_TRUE(h.Logged("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                         "Reopenning the scene might fix it."));
    EXPECT_EQ(engine::World::Instance().FindObject("(Singleton) TestManager"), nullptr);
}

TEST(Singleton, ManagerPlacedInASceneIsUsedButNotKept) {
    engine::testing::Harness h(FlowOptions());
    // Placed before the first Instance() call, so it is adopted instead of a new object being
    // created. Adoption does not make it survive a load, unlike an instance the base creates
    // itself.
    auto* placed = engine::GameObject::Create("Placed")->Add<TestManager>();
    EXPECT_EQ(TestManager::Instance(), placed);
    ASSERT_TRUE(engine::Scenes::LoadNow("test/flow/B"));
    h.Frames(1);
    // The placed one went with its scene, which also marks the type as quitting.
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

TEST(Singleton, AfterItsInstanceIsDestroyedATypeRefusesToCreateWithTheWarning) {
    engine::testing::Harness h(FlowOptions());
    TestManager* m = TestManager::Instance();
    ASSERT_NE(m, nullptr);
    engine::Destroy(m->gameObject());
    // Lets the destruction take effect before Instance() is asked again. That next call is also
    // the one that logs the warning checked below, so the order matters.
    h.Frames(1);
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(h.Logged("[Singleton] Instance 'TestManager' already destroyed on application quit. "
                         "Won't create again - returning null."));
    EXPECT_EQ(engine::World::Instance().FindObject("(Singleton) TestManager"), nullptr);
    // Quitting is per type: the other managers are untouched.
    EXPECT_NE(PlayManager::Instance(), nullptr);
}

TEST(Singleton, ANewAppStartsWithAFreshSlate) {
    {
        // The inner block ends this app before the second harness is built.
        engine::testing::Harness h(FlowOptions());
        TestManager* m = TestManager::Instance();
        engine::Destroy(m->gameObject());
        h.Frames(1);
        // Confirms that the type really is refusing to create; otherwise the success in the second
        // app would prove nothing.
        ASSERT_EQ(TestManager::Instance(), nullptr);
    }
    engine::testing::Harness h(FlowOptions());
    EXPECT_NE(TestManager::Instance(), nullptr);
}

// --- CtrBase -----------------------------------------------------------------------

namespace {
class TestController : public game::CtrBase {};
}  // namespace

TEST(CtrBase, CreationRegistersTheControllerAndStartAppliesTheSystemSettings) {
    engine::testing::Harness h(FlowOptions());
    auto* ctr = engine::GameObject::Create("Ctr")->Add<TestController>();
    PlayManager* pm = PlayManager::Instance();
    // No frame has run yet, so the controller must have registered itself while being added,
    // whereas the GameManager appears only with the start step in the next frame.
    EXPECT_EQ(pm->currentBase(), ctr);
    EXPECT_EQ(engine::World::Instance().FindObject("(Singleton) GameManager"), nullptr) << "not before the start step";
    h.Frames(1);
    EXPECT_NE(engine::World::Instance().FindObject("(Singleton) GameManager"), nullptr);
    // The controller goes with its scene; the reference reads as empty afterwards.
    ASSERT_TRUE(engine::Scenes::LoadNow("test/flow/B"));
    h.Frames(1);
    EXPECT_EQ(pm->currentBase(), nullptr);
}
