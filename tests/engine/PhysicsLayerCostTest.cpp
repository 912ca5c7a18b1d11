// Balls on a layer that ignores itself must never become Box2D contacts: the broad phase
// rejects the pair once, so a big volley costs no more than a volley of lone balls.
#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include "PhysicsTestKit.h"
#include "engine/app/App.h"
#include "engine/core/Scenes.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/testing/Harness.h"

using namespace engine;
using namespace physics_test;

TEST(PhysicsLayerCost, OverlappingBallsOfASelfIgnoringLayerLeaveNoContacts) {
    Scenes::Register("test/PhysicsLayerCost", [] {
        int layer = Layers::Add("CostBall");
        Layers::SetCollides(layer, layer, false);
        for (int i = 0; i < 40; ++i) {  // all stacked on the same spot, far from any wall
            GameObject* b = Ball("Ball", {0.01f * i, 0}, 0.2f, layer);
            b->Get<Body>()->SetVelocity({0.5f, 0});
        }
    });
    engine::testing::Harness h({.scene = "test/PhysicsLayerCost"});
    auto* physics = h.app().GetModule<PhysicsModule>();
    ASSERT_NE(physics, nullptr);
    h.Frames(10);
    EXPECT_EQ(physics->world().GetBodyCount(), 40);
    EXPECT_EQ(physics->world().GetContactCount(), 0);
}
