// Objects and components: call order, activation, deferred destroy, Ref, Find, templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Tests that drive the engine's objects, components and scenes through a Harness and check what
// comes out. A Probe writes every lifecycle call it gets as "id:call" into the list g_calls points
// to, and a Calls object on the test's stack owns that list, so order and counts can be compared
// as plain strings. Calls is declared after the Harness and so goes first, which sets g_calls back
// to null; Probes that run later or in tests without Calls log nothing. The world pose tests
// compare against a slow recursive reference kept here.
std::vector<std::string>* g_calls = nullptr;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Log(const char* what) { if (g_calls) g_calls->push_back(id + ":" + what); }
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void OnStart() override { Log("start"); }
    void OnFixedUpdate() override { Log("fixed"); }
    void OnUpdate() override { Log("update"); }
    void OnLateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
};

// Only one may be alive at a time: the destructor sets g_calls to null and does not restore an
// earlier list.
struct Calls {
    std::vector<std::string> v;
    Calls() { g_calls = &v; }
    ~Calls() { g_calls = nullptr; }
    int Count(const std::string& s) const { return static_cast<int>(std::count(v.begin(), v.end(), s)); }
};
}  // namespace

TEST(Object, CallOrderOfAComponentsLife) {
    Harness h({.modules = false});
    Calls calls;
    auto* go = GameObject::Create("a");
    go->Add<Probe>("a");
    h.Frames(2);  // frame 2 runs one fixed step (0.033 s > 0.02 s)
    // Only marks the object; the disable and destroy calls come during the next frame, so one more
    // has to run before the list is read.
    Destroy(go);
    h.Frames(1);
    // The first frame is shorter than a fixed step, so no "a:fixed" stands among these five.
    // Reading them needs at least five entries in the list.
    std::vector<std::string> firstFive(calls.v.begin(), calls.v.begin() + 5);
    EXPECT_EQ(firstFive, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late"}));
    EXPECT_EQ(calls.v[calls.v.size() - 2], "a:disable");
    EXPECT_EQ(calls.v.back(), "a:destroy");
    EXPECT_GE(calls.Count("a:fixed"), 1);
}

TEST(Object, InactiveObjectsAreCreatedWhenFirstActivated) {
    Harness h({.modules = false});
    Calls calls;
    auto* parent = GameObject::Create("parent");
    // Switched off before the child exists, so the Probe is added under an inactive parent and its
    // OnCreate is held back.
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    child->Add<Probe>("c");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    h.Frames(2);
    EXPECT_TRUE(calls.v.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    // Both calls come from inside SetActive, without a frame. The exact match also shows that
    // OnStart has not run yet; it waits for a frame.
    EXPECT_EQ(calls.v, (std::vector<std::string>{"c:create", "c:enable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.v.back(), "c:disable");
    EXPECT_EQ(calls.Count("c:create"), 1);
}

TEST(Object, DestroyIsDeferredToTheEndOfTheFrameAndRefReadsNull) {
    Harness h({.modules = false});
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    // The Refs are taken while the objects live. After the frame the raw pointers dangle, so only
    // the Refs may be asked.
    Ref<GameObject> pr(parent), cr(child);
    Ref<Probe> probe(child->Add<Probe>());
    Destroy(parent);
    EXPECT_TRUE(pr);  // still there until the frame ends
    h.Frames(1);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);  // children go with their parent
    EXPECT_FALSE(probe);
    // A new object may reuse the memory; the old Ref still reads null.
    auto* again = GameObject::Create("again");
    (void)again;
    EXPECT_FALSE(pr);
}

TEST(Object, WorldPlacementFollowsTheParent) {
    Harness h({.modules = false});
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({1, 2, 0});
    parent->transform()->SetLocalRotation(90);
    parent->transform()->SetLocalScale(2);
    auto* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by the
    // parent's (1, 2), which gives (1, 4).
    Vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    // Re-parenting with keepWorld keeps the world placement.
    auto* other = GameObject::Create("other");
    other->transform()->SetPosition({-3, 0, 0});
    // The local position has to change to make up for the new parent's offset of -3, or the child
    // would jump.
    child->transform()->SetParent(other->transform(), true);
    EXPECT_NEAR(child->transform()->position().x, 1, 1e-5);
    EXPECT_NEAR(child->transform()->position().y, 4, 1e-5);
    EXPECT_EQ(child->Path(), "other/child");
}

// The world pose is asked once per level from the root down; it must give, bit for bit,
// what asking each level of its parent gives (a run re-played must land on the same
// floats). The reference below is that level-by-level definition.
namespace {
Vec2 TurnedBy(Vec2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Adds from the root down, because float sums depend on their grouping. The root's value is
// returned untouched: adding it to 0 would turn -0 into +0.
float RefRotation(const Transform* t) { return t->parent() ? RefRotation(t->parent()) + t->localRotation() : t->localRotation(); }
Vec3 RefScale(const Transform* t) {
    if (!t->parent()) return t->localScale();
    Vec3 p = RefScale(t->parent()), l = t->localScale();
    return {p.x * l.x, p.y * l.y, p.z * l.z};
}
// Declared ahead because RefPlace and RefPosition call each other; the recursion ends at the root,
// whose world position is its local one.
Vec3 RefPosition(const Transform* t);
// Scale first, then turn, then move: another order gives other results for uneven or mirrored
// scales. The turn is about z, so z is only scaled and moved.
Vec3 RefPlace(const Transform* t, Vec3 local) {
    Vec3 s = RefScale(t);
    Vec2 p = TurnedBy({local.x * s.x, local.y * s.y}, RefRotation(t));
    Vec3 o = RefPosition(t);
    return {o.x + p.x, o.y + p.y, o.z + local.z * s.z};
}
Vec3 RefPosition(const Transform* t) { return t->parent() ? RefPlace(t->parent(), t->localPosition()) : t->localPosition(); }
// Compares bytes because == takes +0 and -0 as equal, and a lost sign of zero is one of the
// differences looked for.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

TEST(Object, WorldPoseIsBitForBitTheLevelByLevelOne) {
    Harness h({.modules = false});
    struct Level {
        Vec3 pos;
        float rot;
        Vec3 scale;
    };
    // Chains from the root down: no turn (+0 and -0), turns, mirrored and uneven scales,
    // signed zeros in the positions.
    const std::vector<std::vector<Level>> chains = {
        {{{0, 0, 0}, 0, {1, 1, 1}}, {{-0.f, 3.25f, 0}, 0, {1, 1, 1}}},
        {{{0, 0, 0}, -0.f, {1, 1, 1}}, {{-0.f, -0.f, 0}, -0.f, {1, 1, 1}}, {{-0.f, -2, 1}, 0, {1, 1, 1}}},
        {{{-0.f, 1, 0}, 0, {1, 1, 1}}, {{-0.f, -2, 0}, 0, {1, 1, 1}}},
        {{{1.5f, -2, 0}, 90, {2, 2, 1}}, {{0.3f, 0.7f, -1}, -33.3f, {-1, 0.5f, 1}}, {{-0.1f, 4, 0}, 0, {1.25f, 3, 2}}},
        {{{-7, 0.01f, 0}, 12.5f, {1, 1, 1}}, {{2, 2, 0}, 0, {0.1f, 0.1f, 1}}, {{1e-3f, -5, 0}, 181, {3, -3, 1}},
         {{0.5f, 0.5f, 0.5f}, -0.f, {1, 1, 1}}},
    };
    for (size_t c = 0; c < chains.size(); ++c) {
        // Null for the first level makes it the root; each later level hangs under the one before,
        // so the last one made is the leaf.
        Transform* parent = nullptr;
        for (const Level& l : chains[c]) {
            auto* go = GameObject::Create("level", parent);
            Transform* t = go->transform();
            t->SetLocalPosition(l.pos);
            t->SetLocalRotation(l.rot);
            t->SetLocalScale(l.scale);
            parent = t;
        }
        const Transform* leaf = parent;
        const Vec3 local{0.25f, -0.f, 2};
        // In chain 2 a shortcut that skips the zero turn would show: x is -0 * 1 - (-2 * 0) = +0
        // after the turn, and -0 + +0 gives +0, while plainly adding the two positions gives -0.
        EXPECT_TRUE(SameBits(leaf->position(), RefPosition(leaf))) << "chain " << c;
        EXPECT_TRUE(SameBits(leaf->TransformPoint(local), RefPlace(leaf, local))) << "chain " << c;
        const Transform::Pose pose = leaf->pose();
        EXPECT_TRUE(SameBits(pose.position, RefPosition(leaf))) << "chain " << c;
        EXPECT_TRUE(SameBits(pose.scale, RefScale(leaf))) << "chain " << c;
        const float rot = RefRotation(leaf);
        // Compared as bytes for the same reason as in SameBits: EXPECT_EQ on the floats would let
        // a wrong sign of zero pass.
        EXPECT_EQ(std::memcmp(&pose.rotation, &rot, sizeof rot), 0) << "chain " << c;
    }
}

// Per-step and per-frame calls go only to the components that have them, in the order
// the components came: one switched on during a step's calls by a component before it
// gets its call in that same step, one switched off then does not, as it always did.
TEST(Object, StepCallsKeepTheirOrderWhenAComponentIsSwitchedDuringThem) {
    struct Quiet : Component {};  // none of the calls
    // Fires once for each time target is set: it does nothing while target is null and clears it
    // after use.
    struct Switch : Component {
        GameObject* target = nullptr;
        bool on = true;
        void OnFixedUpdate() override {
            if (!target) return;
            // Logged before SetActive, since that call logs the target's enable or disable at once
            // and the checks expect those after "switch".
            if (g_calls) g_calls->push_back("switch");
            target->SetActive(on);
            target = nullptr;
        }
    };
    for (const bool on : {true, false}) {
        Harness h({.modules = false});
        Calls calls;
        auto* first = GameObject::Create("first");
        first->Add<Probe>("a");
        auto* sw = first->Add<Switch>();
        // These stand between the switch and the later Probe, so the order must hold across
        // components that take no step calls.
        for (int i = 0; i < 5; ++i) GameObject::Create("quiet")->Add<Quiet>();
        auto* later = GameObject::Create("later");
        later->Add<Probe>("c");
        h.Seconds(0.1);  // everything started
        // Puts the object in the opposite state first, so that the switch makes a real change in
        // both passes.
        later->SetActive(!on);
        h.Seconds(0.1);
        calls.v.clear();
        sw->target = later;
        sw->on = on;
        h.Seconds(0.1);

        const auto switched = std::find(calls.v.begin(), calls.v.end(), "switch");
        // Must stop the test here: without a "switch" entry the slice below would be empty and the
        // reads into it out of range.
        ASSERT_NE(switched, calls.v.end());
        // Starts at "switch", so the call to "a" in the switch's own step, which came just before
        // it, is left out of the counts.
        const std::vector<std::string> after(switched, calls.v.end());
        const auto count = [&](const char* what) { return std::count(after.begin(), after.end(), what); };
        EXPECT_GE(count("a:fixed"), 3);
        if (on) {
            // Its first call comes in the switch's own step, after that step's call to "a".
            EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 3),
                      (std::vector<std::string>{"switch", "c:enable", "c:fixed"}));
            // With five steps from the switch on, "c" is called in all five and "a" is counted in
            // the last four.
            EXPECT_EQ(count("c:fixed"), count("a:fixed") + 1);
        } else {
            EXPECT_EQ(after[1], "c:disable");
            EXPECT_EQ(count("c:fixed"), 0) << "not even in the switch's own step";
        }
    }
}

TEST(Object, FindSeesOnlyActiveObjects) {
    Harness h({.modules = false});
    auto* a = GameObject::Create("a");
    auto* pa = a->Add<Probe>("a");
    auto* b = GameObject::Create("b");
    b->Add<Probe>("b");
    b->SetActive(false);
    // The inactive object's Probe is skipped, so the only match is the one on "a".
    EXPECT_EQ(Find<Probe>(), pa);
    EXPECT_EQ(FindAll<Probe>().size(), 1u);
    b->SetActive(true);
    EXPECT_EQ(FindAll<Probe>().size(), 2u);
    EXPECT_EQ(World::Instance().FindObject("b"), b);
}

TEST(Object, TemplateCopiesAreNamedAsTheTemplateAndPlaced) {
    Harness h({.modules = false});
    Calls calls;
    // The builder names its object differently on purpose, so the check on the name shows that the
    // template's name replaces it.
    Template t{"Brick", [] {
                   auto* go = GameObject::Create("whatever");
                   go->Add<Probe>("brick");
                   GameObject::Create("Label", go->transform());
                   return go;
               }};
    GameObject* copy = CreateFromTemplate(t, {3, 4, 0}, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Brick");
    EXPECT_EQ(copy->transform()->position(), Vec3(3, 4, 0));
    EXPECT_NE(copy->transform()->Find("Label"), nullptr);
    // Naming and placing the copy must not build it a second time.
    EXPECT_EQ(calls.Count("brick:create"), 1);
}

TEST(Scene, LoadWaitsAtTheActivationGateAndKeepsSurvivors) {
    Scenes::Register("test/A", [] { GameObject::Create("inA"); });
    Scenes::Register("test/B", [] { GameObject::Create("inB"); });
    Harness h({.scene = "test/A", .modules = false});
    auto* keeper = GameObject::Create("keeper");
    KeepAcrossScenes(keeper);
    // A Ref, because the object is destroyed with its scene and is asked about after that.
    Ref<GameObject> inA(World::Instance().FindObject("inA"));
    ASSERT_TRUE(inA);
    auto load = Scenes::LoadAsync("test/B");
    // Set before any frame runs, so the load cannot finish first. It then holds at 0.9, with the
    // old scene still active, however many frames pass.
    load->allowActivation = false;
    h.Frames(10);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->done);
    EXPECT_EQ(Scenes::Active().name, "test/A");
    load->allowActivation = true;
    // One frame after the gate opens is enough for the whole change: the old scene's object is
    // gone, the kept one survives and the new scene is built.
    h.Frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_EQ(Scenes::Active().name, "test/B");
    EXPECT_FALSE(inA);
    EXPECT_NE(World::Instance().FindObject("keeper"), nullptr);
    EXPECT_NE(World::Instance().FindObject("inB"), nullptr);
}

TEST(Scene, UnknownSceneLogsAndLeavesTheCurrentOneRunning) {
    Scenes::Register("test/A", [] { GameObject::Create("inA"); });
    Harness h({.scene = "test/A", .modules = false});
    // Even for an unknown name a load object comes back; the failure is read from its failed flag
    // and from the log.
    auto load = Scenes::LoadAsync("no/such/scene");
    h.Frames(5);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(h.Logged("not registered"));
    EXPECT_EQ(Scenes::Active().name, "test/A");
}
