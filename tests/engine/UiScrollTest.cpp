// A vertical scroll list: a drag moves the content with the finger (in canvas units,
// whatever the window's scale), and it stops at the top and at the end.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using engine::testing::Harness;

TEST(UiScroll, DraggingMovesTheContentAndStopsAtBothEnds) {
    for (int w : {540, 1080}) {
        SCOPED_TRACE(w);
        Harness h({.windowW = w, .windowH = w * 16 / 9});
        auto stage = uitest::MakeStage();
        Image* view = uitest::Box(stage.root, "View", {400, 600});
        view->gameObject()->Add<RectMask>();
        auto* scroll = view->gameObject()->Add<ScrollRect>();
        UiRect* content = UiRect::Create("Content", view->rect());
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        scroll->content = content;
        h.Frames(1);
        EXPECT_FLOAT_EQ(scroll->maxOffset(), 1400.f);

        const float px = w / 720.f;  // window pixels per canvas unit
        const Vec2 c = view->rect()->ScreenCenter();
        h.Press(c);
        h.Drag({c.x, c.y - 100 * px});  // the finger goes up 100 units: the list follows
        EXPECT_NEAR(scroll->offset(), 100.f, 0.5f);
        h.Drag({c.x, c.y + 50 * px});
        EXPECT_NEAR(scroll->offset(), 0.f, 0.5f);  // not above the top
        h.Drag({c.x, c.y - 5000 * px});
        EXPECT_NEAR(scroll->offset(), 1400.f, 0.5f);  // not past the end
        h.Release({c.x, c.y - 5000 * px});

        // A shorter list than the view does not scroll at all.
        content->sizeDelta = {0, 300};
        scroll->SetOffset(200);
        EXPECT_FLOAT_EQ(scroll->offset(), 0.f);
    }
}
