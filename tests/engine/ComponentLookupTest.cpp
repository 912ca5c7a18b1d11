// Get and GetAll find components by class, in the order they were added, and pass over
// ones being destroyed. A final class is matched by its exact type rather than a cast,
// which must give the same answers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Sealed final : Component {};
struct SealedKin final : Base {};  // final, below a class that is not

}  // namespace

TEST(ComponentLookup, FinalAndOtherClassesAreFoundInOrderSkippingOnesBeingDestroyed) {
    Harness h({.modules = false});
    GameObject* go = GameObject::Create("go");
    Derived* d = go->Add<Derived>();
    Sealed* s1 = go->Add<Sealed>();
    SealedKin* k = go->Add<SealedKin>();
    Sealed* s2 = go->Add<Sealed>();

    EXPECT_EQ(go->Get<Sealed>(), s1);
    EXPECT_EQ(go->Get<SealedKin>(), k);
    EXPECT_EQ(go->Get<Base>(), d);
    std::vector<Sealed*> sealed;
    go->GetAll(sealed);
    EXPECT_EQ(sealed, (std::vector<Sealed*>{s1, s2}));
    std::vector<Base*> bases;
    go->GetAll(bases);
    EXPECT_EQ(bases, (std::vector<Base*>{d, k}));
    EXPECT_EQ(GameObject::Create("bare")->Get<Sealed>(), nullptr);

    Destroy(s1);
    EXPECT_EQ(go->Get<Sealed>(), s2);
    Destroy(k);
    EXPECT_EQ(go->Get<SealedKin>(), nullptr);
    EXPECT_EQ(go->Get<Base>(), d);
}
