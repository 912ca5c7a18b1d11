// UI layout: anchors, pivots and sizes on the 720 × 1280 canvas as the window grows,
// nested rectangles, the transform's scale and turn, and transform moves staying in step
// with anchoredPosition.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using engine::testing::Harness;

namespace {

struct Placement {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    UiBounds expected;  // canvas units, top-left origin, y down
};

const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 590, 200, 100}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {24, 24}, {100, 50}, {24, 1206, 100, 50}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {88, 88}, {608, 24, 88, 88}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, -48}, {24, 24, 672, 1232}},
    {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-48, 120}, {24, 10, 672, 120}},
    {"pivot top-left at centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {10, 20}, {100, 40}, {370, 620, 100, 40}},
    {"bottom centre, pivot below", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {300, 88}, {210, 1162, 300, 88}},
};

void ExpectBounds(const UiBounds& got, const UiBounds& want, float k, const char* what) {
    EXPECT_NEAR(got.x, want.x * k, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y * k, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w * k, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h * k, 0.01f) << what;
}

}  // namespace

class UiLayoutAtSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(UiLayoutAtSize, AnchorsAndPivotsPlaceElementsOnTheScaledCanvas) {
    auto [w, hgt] = GetParam();
    Harness h({.windowW = w, .windowH = hgt});
    auto stage = uitest::MakeStage();
    float k = w / 720.f;
    EXPECT_FLOAT_EQ(stage.canvas->scale(), k);
    EXPECT_NEAR(stage.canvas->size().x, 720, 1e-3);
    EXPECT_NEAR(stage.canvas->size().y, 1280, 1e-3);
    for (const Placement& p : kPlacements) {
        UiRect* r = UiRect::Create(p.what, stage.root);
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->sizeDelta = p.sizeDelta;
        r->SetAnchoredPosition(p.pos);
        ExpectBounds(r->ScreenBounds(), p.expected, k, p.what);
    }
    // The same after a frame's layout pass and draw.
    h.app().config().renderAll = true;
    h.Frames(2);
    for (const Placement& p : kPlacements)
        ExpectBounds(h.Find(p.what)->Get<UiRect>()->ScreenBounds(), p.expected, k, p.what);
}

INSTANTIATE_TEST_SUITE_P(Windows, UiLayoutAtSize,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)));

TEST(UiLayout, NestedRectanglesFollowTheirParentAndItsScaleAndTurn) {
    Harness h({.windowW = 1080, .windowH = 1920});
    auto stage = uitest::MakeStage();
    UiRect* panel = UiRect::Create("Panel", stage.root);
    panel->sizeDelta = {600, 400};
    UiRect* child = UiRect::Create("Child", panel);
    child->SetAnchor({0, 1});
    child->pivot = {0, 1};
    child->sizeDelta = {100, 50};
    child->SetAnchoredPosition({20, -20});
    // The panel's top-left is at (60, 440); the child 20 in and 20 down from it.
    ExpectBounds(child->ScreenBounds(), {80, 460, 100, 50}, 1.5f, "nested");

    // A stretched child keeps its margins when the parent grows.
    UiRect* fill = UiRect::Create("Fill", panel);
    fill->Stretch({10, 10}, {10, 10});
    panel->sizeDelta = {400, 200};
    ExpectBounds(fill->ScreenBounds(), {170, 550, 380, 180}, 1.5f, "stretched after resize");
    ExpectBounds(child->ScreenBounds(), {180, 560, 100, 50}, 1.5f, "anchored after resize");

    // Scale and turn apply about the pivot, to children too.
    panel->transform()->SetLocalScale(2);
    ExpectBounds(panel->ScreenBounds(), {-40, 440, 800, 400}, 1.5f, "scaled");
    ExpectBounds(fill->ScreenBounds(), {-20, 460, 760, 360}, 1.5f, "child of scaled");
    panel->transform()->SetLocalScale(1);
    panel->transform()->SetLocalRotation(90);
    ExpectBounds(panel->ScreenBounds(), {260, 440, 200, 400}, 1.5f, "turned");
    Vec2 c[4];
    panel->GetCanvasCorners(c);
    // Turned a quarter anticlockwise, the bottom-left corner lies to the lower right.
    EXPECT_NEAR(c[0].x, 100, 1e-3);
    EXPECT_NEAR(c[0].y, -200, 1e-3);
}

TEST(UiLayout, AnotherWindowShapeAddsRoomOnTheLongSide) {
    Harness h({.windowW = 1080, .windowH = 2400});
    auto stage = uitest::MakeStage();
    EXPECT_FLOAT_EQ(stage.canvas->scale(), 1.5f);
    EXPECT_NEAR(stage.canvas->size().y, 1600, 1e-3);
    UiRect* bottom = UiRect::Create("Bottom", stage.root);
    bottom->Place({0.5f, 0}, {0.5f, 0}, {0, 24}, {100, 100});
    UiBounds b = bottom->ScreenBounds();
    EXPECT_NEAR(b.yMax(), 2400 - 24 * 1.5f, 0.01f) << "stays on the bottom edge";
    UiRect* centre = UiRect::Create("Centre", stage.root);
    centre->sizeDelta = {100, 100};
    EXPECT_NEAR(centre->ScreenCenter().y, 1200, 0.01f);

    stage.canvas->scaleMode = CanvasScaleMode::MatchWidth;
    EXPECT_FLOAT_EQ(stage.canvas->scale(), 1.5f);
    stage.canvas->scaleMode = CanvasScaleMode::MatchHeight;
    EXPECT_FLOAT_EQ(stage.canvas->scale(), 2400.f / 1280.f);
}

TEST(UiLayout, TransformMovesAndAnchoredPositionAreOneValue) {
    Harness h;
    auto stage = uitest::MakeStage();
    UiRect* toast = UiRect::Create("Toast", stage.root);
    toast->Place({0.5f, 1}, {0.5f, 1}, {0, 200}, {600, 100});
    EXPECT_FLOAT_EQ(toast->anchoredPosition().y, 200);
    // The toast's shown place is anchored y 0: a transform tween and an anchor tween agree.
    tween::AnchorPosY(toast, 0, 0.2f).SetEase(Ease::OutBack);
    h.Seconds(0.3);
    EXPECT_NEAR(toast->anchoredPosition().y, 0, 1e-3);
    EXPECT_NEAR(toast->ScreenBounds().y, 0, 0.01f);
    tween::LocalMoveY(toast->transform(), toast->transform()->localPosition().y + 50, 0.1f);
    h.Seconds(0.2);
    EXPECT_NEAR(toast->anchoredPosition().y, 50, 1e-3);
    // Changing the anchors keeps anchoredPosition, so the element moves with its anchor.
    toast->SetAnchor({0.5f, 0});
    toast->Refresh();
    EXPECT_NEAR(toast->anchoredPosition().y, 50, 1e-3);
    EXPECT_NEAR(toast->ScreenBounds().y, 960 - 50 * 0.75f, 0.01f) << "its top 50 units above the bottom";
    // SetSize works whatever the anchors.
    toast->SetAnchors({0, 0}, {1, 0});
    toast->SetSize({500, 80});
    toast->Refresh();
    EXPECT_NEAR(toast->size().x, 500, 1e-3);
    EXPECT_NEAR(toast->sizeDelta.x, -220, 1e-3);
}
