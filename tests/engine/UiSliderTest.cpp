// Sliders: a press or drag along the slider maps to a value and clamps at the ends; the
// fill and handle follow; value-change and release events come when they should.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// A window point at fraction t along the slider's travel (the handle's range).
Vec2 Along(Slider* s, float t) {
    UiRect* area = s->handleRect->transform()->parent()->gameObject()->Get<UiRect>();
    UiBounds b = area->ScreenBounds();
    return {b.x + b.w * t, b.center().y};
}
}  // namespace

TEST(UiSlider, DragMapsToValuesAndClamps) {
    Harness h({.windowW = 1080, .windowH = 1920});
    auto stage = uitest::MakeStage();
    Slider* s = UiFactory::MakeSlider(stage.root, "Volume", {400, 48});
    std::vector<float> changes;
    int releases = 0;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    s->onRelease.AddListener([&] { ++releases; });

    struct Step {
        float at;  // fraction of the travel; outside 0..1 is past an end
        float value;
    } steps[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1.4f, 1.f}, {-0.5f, 0.f}, {0.75f, 0.75f}};
    h.Press(Along(s, 0.25f));  // the track, not the handle: the handle jumps there
    EXPECT_NEAR(s->value(), 0.25f, 1e-3);
    for (const Step& st : steps) {
        h.Drag(Along(s, st.at));
        EXPECT_NEAR(s->value(), st.value, 1e-3) << "at " << st.at;
        // The handle's centre is under the value's place.
        h.Frames(1);
        EXPECT_NEAR(s->handleRect->ScreenCenter().x, Along(s, st.value).x, 0.5f);
    }
    h.Release(Along(s, 0.75f));
    EXPECT_EQ(releases, 1);
    ASSERT_EQ(changes.size(), 6u) << "one change per new value (the 0.25 drag repeated the press's)";
    EXPECT_NEAR(changes.back(), 0.75f, 1e-3);
    // The fill ends where the value is.
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.75f, 1e-6);
}

TEST(UiSlider, GrabbingTheHandleKeepsItsOffsetAndRangesAndDirectionsApply) {
    Harness h;
    auto stage = uitest::MakeStage();
    Slider* s = UiFactory::MakeSlider(stage.root, "S", {400, 48});
    s->SetValue(0.5f);
    h.Frames(1);
    Vec2 handle = s->handleRect->ScreenCenter();
    // Taking the handle a little right of its centre does not jump it.
    h.Press(handle + Vec2{6, 0});
    EXPECT_NEAR(s->value(), 0.5f, 1e-3);
    h.Drag(handle + Vec2{6 + 0.1f * s->handleRect->transform()->parent()->gameObject()->Get<UiRect>()->ScreenBounds().w, 0});
    EXPECT_NEAR(s->value(), 0.6f, 1e-3);
    h.Release(handle);

    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->direction = Slider::Direction::RightToLeft;
    h.Press(Along(s, 0.32f));
    EXPECT_FLOAT_EQ(s->value(), 7) << "right to left: 68% of 10, rounded";
    h.Release(Along(s, 0.32f));

    // Not interactable: the pointer changes nothing; code still can, quietly if asked.
    s->interactable = false;
    h.Press(Along(s, 0.9f));
    h.Release(Along(s, 0.9f));
    EXPECT_FLOAT_EQ(s->value(), 7);
    int calls = 0;
    s->onValueChanged.AddListener([&](float) { ++calls; });
    s->SetValueWithoutNotify(3);
    EXPECT_EQ(calls, 0);
    tween::SliderValue(s, 5, 0.2f);
    h.Seconds(0.3);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_GT(calls, 0);
}
