// Objects and components: call order, activation, deferred destroy, Ref, Find, templates.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {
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
    Destroy(go);
    h.Frames(1);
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
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    child->Add<Probe>("c");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    h.Frames(2);
    EXPECT_TRUE(calls.v.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(calls.v, (std::vector<std::string>{"c:create", "c:enable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.v.back(), "c:disable");
    EXPECT_EQ(calls.Count("c:create"), 1);
}

TEST(Object, DestroyIsDeferredToTheEndOfTheFrameAndRefReadsNull) {
    Harness h({.modules = false});
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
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
    Vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    // Re-parenting with keepWorld keeps the world placement.
    auto* other = GameObject::Create("other");
    other->transform()->SetPosition({-3, 0, 0});
    child->transform()->SetParent(other->transform(), true);
    EXPECT_NEAR(child->transform()->position().x, 1, 1e-5);
    EXPECT_NEAR(child->transform()->position().y, 4, 1e-5);
    EXPECT_EQ(child->Path(), "other/child");
}

TEST(Object, FindSeesOnlyActiveObjects) {
    Harness h({.modules = false});
    auto* a = GameObject::Create("a");
    auto* pa = a->Add<Probe>("a");
    auto* b = GameObject::Create("b");
    b->Add<Probe>("b");
    b->SetActive(false);
    EXPECT_EQ(Find<Probe>(), pa);
    EXPECT_EQ(FindAll<Probe>().size(), 1u);
    b->SetActive(true);
    EXPECT_EQ(FindAll<Probe>().size(), 2u);
    EXPECT_EQ(World::Instance().FindObject("b"), b);
}

TEST(Object, TemplateCopiesAreNamedAsTheTemplateAndPlaced) {
    Harness h({.modules = false});
    Calls calls;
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
    EXPECT_EQ(calls.Count("brick:create"), 1);
}

TEST(Scene, LoadWaitsAtTheActivationGateAndKeepsSurvivors) {
    Scenes::Register("test/A", [] { GameObject::Create("inA"); });
    Scenes::Register("test/B", [] { GameObject::Create("inB"); });
    Harness h({.scene = "test/A", .modules = false});
    auto* keeper = GameObject::Create("keeper");
    KeepAcrossScenes(keeper);
    Ref<GameObject> inA(World::Instance().FindObject("inA"));
    ASSERT_TRUE(inA);
    auto load = Scenes::LoadAsync("test/B");
    load->allowActivation = false;
    h.Frames(10);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->done);
    EXPECT_EQ(Scenes::Active().name, "test/A");
    load->allowActivation = true;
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
    auto load = Scenes::LoadAsync("no/such/scene");
    h.Frames(5);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(h.Logged("not registered"));
    EXPECT_EQ(Scenes::Active().name, "test/A");
}
