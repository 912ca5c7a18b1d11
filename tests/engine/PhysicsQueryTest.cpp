// Ray casts and overlap queries against boxes and circles: the nearest hit with its
// point, normal and distance; length, masks, triggers, turned and parented shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "PhysicsTestKit.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

// Layout (centres, full sizes):
//   A    (0, 0)    2 x 1    layer RayA
//   B    (5, 0)    1 x 1    layer RayB
//   Top  (0, 5)    4 x 0.2  layer RayT, a trigger (like the aiming walls)
//   Turn (0, -6)   2 x 1    turned 90 degrees: 1 wide, 2 tall; layer RayA
//   Kid  child at local (1, 0) of Holder, 1 x 1, layer RayB; Holder moves (0,-10) -> (0,-12)
//   Ring circle r 0.5 at (-5, 5), layer RayB
class PhysicsRay : public ::testing::Test {
protected:
    void SetUp() override {
        la = Layers::Add("RayA");
        lb = Layers::Add("RayB");
        lt = Layers::Add("RayT");
        Scenes::Register("test/physics/ray", [this] {
            Box("A", {0, 0}, {2, 1})->SetLayer(la);
            Box("B", {5, 0}, {1, 1})->SetLayer(lb);
            Box("Top", {0, 5}, {4, 0.2f}, /*trigger=*/true)->SetLayer(lt);
            GameObject* turn = Box("Turn", {0, -6}, {2, 1});
            turn->transform()->SetRotation(90);
            turn->SetLayer(la);
            holder = GameObject::Create("Holder");
            holder->transform()->SetPosition({0, -10});
            GameObject* kid = GameObject::Create("Kid", holder->transform());
            kid->transform()->SetLocalPosition({1, 0});
            kid->Add<BoxShape>(Vec2{1, 1});
            kid->SetLayer(lb);
            GameObject* ring = GameObject::Create("Ring");
            ring->transform()->SetPosition({-5, 5});
            ring->Add<CircleShape>(0.5f);
            ring->SetLayer(lb);
        });
        ASSERT_TRUE(h.LoadScene("test/physics/ray"));
    }
    engine::testing::Harness h;
    int la = 0, lb = 0, lt = 0;
    GameObject* holder = nullptr;
};

struct RayCase {
    const char* what;
    Vec2 origin, dir;
    float distance;
    std::vector<std::string> layers;  // empty: every layer
    const char* expect;               // object name, or nullptr for a miss
    Vec2 point, normal;
    float hitDistance;
};

TEST_F(PhysicsRay, TableOfCases) {
    h.Frames(2);
    holder->transform()->SetPosition({0, -12});
    h.Frames(2);  // the move reaches the kid's body in the next step
    const float d8 = std::sqrt(8.f);
    const std::vector<RayCase> cases = {
        {"left edge", {-5, 0}, {1, 0}, 10, {}, "A", {-1, 0}, {-1, 0}, 4},
        {"right edge", {3, 0.25f}, {-1, 0}, 10, {}, "A", {1, 0.25f}, {1, 0}, 2},
        {"bottom edge", {0.5f, -3}, {0, 1}, 10, {"RayA"}, "A", {0.5f, -0.5f}, {0, -1}, 2.5f},
        {"top edge", {-0.5f, 3}, {0, -1}, 10, {"RayA"}, "A", {-0.5f, 0.5f}, {0, 1}, 2.5f},
        {"diagonal", {-3, -2}, {1, 1}, 10, {}, "A", {-1, 0}, {-1, 0}, d8},
        {"direction need not be unit", {-5, 0}, {40, 0}, 10, {}, "A", {-1, 0}, {-1, 0}, 4},
        {"just reaches", {-5, 0}, {1, 0}, 4.01f, {}, "A", {-1, 0}, {-1, 0}, 4},
        {"ends short of it", {-5, 0}, {1, 0}, 3.9f, {}, nullptr, {}, {}, 0},
        {"nearest of two", {10, 0}, {-1, 0}, 20, {}, "B", {5.5f, 0}, {1, 0}, 4.5f},
        {"mask leaves out the nearer", {-5, 0}, {1, 0}, 20, {"RayB"}, "B", {4.5f, 0}, {-1, 0}, 9.5f},
        {"mask leaves out everything on the path", {-5, 0}, {1, 0}, 20, {"RayT"}, nullptr, {}, {}, 0},
        {"trigger wall on its layer", {0, 2}, {0, 1}, 10, {"RayT"}, "Top", {0, 4.9f}, {0, -1}, 2.9f},
        {"turned box", {-3, -6}, {1, 0}, 10, {}, "Turn", {-0.5f, -6}, {-1, 0}, 2.5f},
        {"turned box, long side", {0.2f, -9}, {0, 1}, 10, {"RayA"}, "Turn", {0.2f, -7}, {0, -1}, 2},
        {"child of a moved parent", {-3, -12}, {1, 0}, 10, {"RayB"}, "Kid", {0.5f, -12}, {-1, 0}, 3.5f},
        {"where that parent was", {-3, -10}, {1, 0}, 10, {"RayB"}, nullptr, {}, {}, 0},
        {"circle", {-5, 8}, {0, -1}, 10, {}, "Ring", {-5, 5.5f}, {0, 1}, 2.5f},
        {"starts inside: not that shape", {0, 0}, {1, 0}, 10, {}, "B", {4.5f, 0}, {-1, 0}, 4.5f},
        {"zero direction", {-5, 0}, {0, 0}, 10, {}, nullptr, {}, {}, 0},
        {"zero length", {-5, 0}, {1, 0}, 0, {}, nullptr, {}, {}, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint32_t mask = Layers::kAll;
        if (!c.layers.empty()) {
            mask = 0;
            for (auto& n : c.layers) mask |= Layers::Bit(Layers::Index(n));
        }
        auto hit = Physics::RayCast(c.origin, c.dir, c.distance, mask);
        if (!c.expect) {
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->collider->gameObject()->name();
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject()->name(), c.expect);
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4f);
        EXPECT_NEAR(hit->fraction, c.hitDistance / c.distance, 1e-5f);
    }
}

TEST_F(PhysicsRay, TriggersCanBeLeftOutAndDisabledShapesAreNotSeen) {
    const std::uint32_t top = Layers::Bit(lt);
    ASSERT_TRUE(Physics::RayCast({0, 2}, {0, 1}, 10, top).has_value());
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::RayCast({0, 2}, {0, 1}, 10, top).has_value());
    Physics::SetQueriesHitTriggers(true);

    Collider* a = World::Instance().FindObject("A")->Get<Collider>();
    a->SetEnabled(false);
    auto hit = Physics::RayCast({-5, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject()->name(), "B");
    a->SetEnabled(true);  // seen at once: queries build what was just enabled
    hit = Physics::RayCast({-5, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject()->name(), "A");

    Destroy(a->gameObject());  // gone from queries at once, though freed only at the frame's end
    hit = Physics::RayCast({-5, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject()->name(), "B");
}

// A field of bricks in a 5 x 3 grid, one unit apart, with every other column on another layer.
TEST(PhysicsOverlap, CircleAndBoxFindTheBricksInMask) {
    int odd = Layers::Add("OverlapOdd"), even = Layers::Add("OverlapEven");
    engine::testing::Harness h;
    Scenes::Register("test/physics/overlap", [&] {
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 3; ++y) {
                GameObject* b = Box("B" + std::to_string(x) + std::to_string(y), {float(x), float(y)}, {0.8f, 0.8f});
                b->SetLayer(x % 2 ? odd : even);
            }
        Box("Zone", {2, 1}, {0.3f, 0.3f}, /*trigger=*/true)->SetLayer(odd);
    });
    ASSERT_TRUE(h.LoadScene("test/physics/overlap"));
    auto names = [](const std::vector<Collider*>& v) {
        std::set<std::string> s;
        for (Collider* c : v) s.insert(c->gameObject()->name());
        return s;
    };
    using S = std::set<std::string>;
    // Radius 0.65 around (2, 1): the centre brick and its four neighbours (0.6 away), not the corners.
    EXPECT_EQ(names(Physics::OverlapCircle({2, 1}, 0.65f)), (S{"B21", "B11", "B31", "B20", "B22", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapCircle({2, 1}, 0.65f, Layers::Bit(odd))), (S{"B11", "B31", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapCircle({2, 1}, 0.5f, Layers::Bit(even))), (S{"B21"}));
    // A column-wide box over x = 3 .. 4 (the rocket's path).
    EXPECT_EQ(names(Physics::OverlapBox({3.5f, 1}, {0.5f, 10})), (S{"B30", "B31", "B32", "B40", "B41", "B42"}));
    // Turned 90 degrees it is a row.
    EXPECT_EQ(names(Physics::OverlapBox({2, 2}, {0.5f, 10}, 90, Layers::Bit(even))), (S{"B02", "B22", "B42"}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(names(Physics::OverlapCircle({2, 1}, 0.2f)), (S{"B21"}));
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::OverlapCircle({10, 10}, 1).empty());
    EXPECT_TRUE(Physics::OverlapCircle({2, 1}, 0).empty());
}

}  // namespace
