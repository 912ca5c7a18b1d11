// A contact goes to every component of a side that has that call, in order. One without
// it is marked by the empty default on its first delivery and passed over from then on,
// for that kind of call only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics/ContactCalls.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace physics_test;
using engine::testing::Harness;

namespace {

struct Quiet : Component {};

// Writes its name into a shared log on a trigger enter.
struct Named : Component {
    std::string name;
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider*) override { log->push_back(name); }
};

}  // namespace

TEST(ContactCalls, GoToTheComponentsThatHaveThemInOrderPassingOverTheOthers) {
    Harness h;
    GameObject* a = Box("a", {0, 0}, {1, 1}, true);
    GameObject* b = Box("b", {5, 0}, {1, 1});
    std::vector<std::string> log;
    auto* first = a->Add<Named>();
    first->name = "first";
    first->log = &log;
    auto* quiet = a->Add<Quiet>();
    auto* last = a->Add<Named>();
    last->name = "last";
    last->log = &log;
    Ref<Collider> ca(a->Get<BoxShape>()), cb(b->Get<BoxShape>());
    auto enter = [](Component* c, Collider* o) { c->OnTriggerEnter(o); };

    EXPECT_FALSE(quiet->Lacks(Component::kTriggerEnterCall));
    SendContact(ca, cb, Component::kTriggerEnterCall, enter);
    EXPECT_TRUE(quiet->Lacks(Component::kTriggerEnterCall));
    EXPECT_FALSE(quiet->Lacks(Component::kCollisionCall));
    EXPECT_FALSE(first->Lacks(Component::kTriggerEnterCall));
    SendContact(ca, cb, Component::kTriggerEnterCall, enter);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "first", "last"}));

    // A side gone from memory gets nothing.
    log.clear();
    Ref<Collider> gone;
    SendContact(ca, gone, Component::kTriggerEnterCall, enter);
    SendContact(gone, ca, Component::kTriggerEnterCall, enter);
    EXPECT_TRUE(log.empty());
}
