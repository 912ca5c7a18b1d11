// Aiming: the angle from a touch, refused input, and the predicted path (which walls the
// second ray looks for, its length, its drawing modes).
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/play/ui/DragRotation.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

TEST(PlayAim, TheAngleTurnsTowardsTheTouchWithin83Degrees) {
    struct Case {
        engine::Vec2 point;
        float angle;
    };
    const Case cases[] = {
        {{0, 5}, 0},        {{-1, 1}, 45},      {{1, 1}, -45},      {{-3, 0.5f}, 80.537674f},
        {{-1, 0}, 83},      {{1, 0}, -83},      {{-1, -1}, -83},    {{1, -1}, -83},
        {{0, -2}, -83},     {{-0.1f, 3}, 1.9091524f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DragRotation::AimAngle({0, 0}, c.point), c.angle, 1e-3f) << c.point.x << ", " << c.point.y;
    EXPECT_NEAR(DragRotation::AimAngle({2, -4}, {1, -3}), 45, 1e-3f) << "measured from the pivot";
}

TEST(PlayAim, PressDragAndReleaseOnTheFieldFireWhereTheDragEnded) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    engine::Camera* cam = engine::Camera::main();
    const engine::Vec2 pivot = p.guide()->transform()->position().xy();
    const engine::Vec2 press = cam->WorldToScreen(pivot + engine::Vec2{1, 3});
    const engine::Vec2 drag = cam->WorldToScreen(pivot + engine::Vec2{-2, 2});
    engine::Input::InjectPress(press.x, press.y);
    p.h.Frames(1);
    EXPECT_NEAR(p.guide()->transform()->rotation(), DragRotation::AimAngle({0, 0}, {1, 3}), 0.5f);
    engine::Input::InjectMove(drag.x, drag.y);
    p.h.Frames(1);
    EXPECT_NEAR(p.guide()->transform()->rotation(), 45, 0.5f);
    EXPECT_EQ(p.Count("shot"), 0) << "nothing leaves before the release";
    engine::Input::InjectRelease(drag.x, drag.y);
    p.h.Frames(1);
    ASSERT_EQ(p.Count("shot"), 1);
    EXPECT_NEAR(engine::Trace::Last("shot")->value("angle", 0.f), 45, 0.5f);

    // A press on the HUD band is not an aim.
    ASSERT_TRUE(p.WaitOpen());
    const engine::Vec2 band = cam->WorldToScreen({0, PlayLayout::kTop + 0.5f});
    engine::Input::InjectPress(band.x, band.y);
    p.h.Frames(1);
    engine::Input::InjectRelease(band.x, band.y);
    p.h.Frames(1);
    EXPECT_EQ(p.Count("shot"), 1);
}

TEST(PlayAim, TheSecondRayLooksOnlyForTheWallsItCanReach) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    GuideLine* g = p.guide();
    using engine::Layers;
    struct Case {
        const char* name;
        float angle;
        std::uint32_t mask;
        float hitX;  // sign of the first hit's x; 0 for the ceiling
    };
    const Case cases[] = {
        {"left wall", 60, Layers::Mask({"RayTriggerT", "RayTriggerR"}), -1},
        {"right wall", -60, Layers::Mask({"RayTriggerT", "RayTriggerL"}), 1},
        {"ceiling", 0, Layers::Mask({"RayTriggerL", "RayTriggerR"}), 0},
        {"ceiling, right of centre", -10, Layers::Mask({"RayTriggerL", "RayTriggerR"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.Aim(c.angle);
        g->Predict();
        EXPECT_EQ(g->hit2Mask, c.mask);
        EXPECT_EQ(g->modecount, 1);
        ASSERT_TRUE(g->dots[0]->activeSelf());
        const engine::Vec3 hit = g->dots[0]->transform()->position();
        // Walls stand a ball radius inside the field's edges: where a ball's centre turns.
        if (c.hitX == 0) EXPECT_NEAR(hit.y, PlayLayout::kTop - PlayLayout::kBallRadius, 1e-3f);
        else EXPECT_NEAR(hit.x, c.hitX * (PlayLayout::kHalfWidth - PlayLayout::kBallRadius), 1e-3f);
        EXPECT_FALSE(g->dots[1]->activeSelf());
    }
    // A ceiling tagged as a brick lets the second ray see every wall.
    engine::GameObject* top = engine::World::Instance().FindObject("TriggerReal T");
    ASSERT_NE(top, nullptr);
    top->SetTag("Block");
    p.Aim(0);
    g->Predict();
    EXPECT_EQ(g->hit2Mask, g->mask0);
}

TEST(PlayAim, ThePathIsDrawnToItsFullLengthInEitherMode) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    GuideLine* g = p.guide();
    const engine::Vec3 origin = g->transform()->position();
    // Straight up, the ceiling is 9.09 away; 9.5 leaves 0.41 for a second ray that meets nothing.
    g->distance = 9.5f;
    p.Aim(0);
    g->Predict();
    EXPECT_EQ(g->modecount, 1);
    EXPECT_EQ(g->lr0->positionCount(), 3);
    EXPECT_NEAR(g->lr0->Length(), 9.5f, 1e-3f);
    EXPECT_NEAR(g->lr1->Length() + g->lr2->Length(), 9.5f, 1e-3f);
    // Repeated steps in the same mode leave the counts and the gradients as they are.
    g->lr1->colorGradient.SetAlphas(0.3f, 0.3f);
    g->Predict();
    EXPECT_FLOAT_EQ(g->lr1->colorGradient.alphaKeys[0].alpha, 0.3f);

    // Nothing within reach: one straight line, no dot.
    g->distance = 3;
    g->Predict();
    EXPECT_EQ(g->modecount, 0);
    EXPECT_EQ(g->lr0->positionCount(), 4);
    EXPECT_EQ(g->lr2->positionCount(), 0);
    EXPECT_NEAR(g->lr0->Length(), 3, 1e-4f);
    EXPECT_NEAR(g->lr1->GetPosition(1).y, origin.y + 3, 1e-4f);
    EXPECT_FALSE(g->dots[0]->activeSelf());
    EXPECT_FLOAT_EQ(g->lr1->colorGradient.alphaKeys[0].alpha, 1.f);
    EXPECT_FLOAT_EQ(g->lr1->colorGradient.alphaKeys[1].alpha, 0.f);
    // Hidden, it still predicts.
    g->GuidelineOff();
    g->distance = 10;
    p.h.Frames(2);
    EXPECT_EQ(g->modecount, 1);
    EXPECT_FALSE(g->transform()->GetChild(0)->gameObject()->activeSelf());
}
