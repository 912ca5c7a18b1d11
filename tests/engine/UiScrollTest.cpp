// A vertical scroll list: a drag moves the content with the finger (in canvas units,
// whatever the window's scale), and it stops at the top and at the end; without a mouse
// the focus ring walks its entries (scrolling each into view) or scrolls it by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/FocusNavigator.h"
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

namespace {

// A button above a 600-unit list (entries 150 apart, 1500 in all), a button below.
struct KeyedList {
    Harness h;
    std::vector<std::string> log;
    ScrollRect* scroll = nullptr;
    UiRect* view = nullptr;

    explicit KeyedList(bool entriesAreButtons) {
        UiRect* root = uitest::MakeStage().root;
        uitest::LoggingButton(root, "Above", &log, {0, 480});
        Image* box = uitest::Box(root, "View", {400, 600}, {0, 50});
        box->gameObject()->Add<RectMask>();
        scroll = box->gameObject()->Add<ScrollRect>();
        view = box->rect();
        UiRect* content = UiRect::Create("Content", view);
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1500};
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            const std::string name = "Entry" + std::to_string(i);
            const Vec2 at{0, 750 - 75 - 150.f * static_cast<float>(i)};
            if (entriesAreButtons) uitest::LoggingButton(content, name, &log, at);
            else uitest::Box(content, name, {200, 100}, at)->raycastTarget = false;
        }
        uitest::LoggingButton(root, "Below", &log, {0, -400});
        h.Frames(1);
    }
};

std::string Focused() {
    GameObject* go = FocusNavigator::Instance().focused();
    return go ? go->name() : "";
}

void Press(Harness& h, engine::Key k) {
    Input::InjectKey(k);
    h.Frames(1);
}

bool Inside(const UiBounds& inner, const UiBounds& outer) {
    return inner.y >= outer.y - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

}  // namespace

// Tab walks a list's entries together, in the list's place, and each one focused is
// scrolled fully into view, however far down it lies; Enter presses it.
TEST(UiScroll, TheFocusReachesEveryEntryOfAListAndScrollsItIntoView) {
    KeyedList l(true);
    Harness& h = l.h;
    std::vector<std::string> order;
    for (int i = 0; i < 12; ++i) {
        Press(h, engine::Key::Tab);
        order.push_back(Focused());
        if (Focused().rfind("Entry", 0) == 0) {
            EXPECT_TRUE(Inside(FocusNavigator::Instance().focused()->Get<UiRect>()->ScreenBounds(), l.view->ScreenBounds()))
                << Focused() << " is in view";
        }
    }
    std::vector<std::string> want{"Above"};
    for (int i = 0; i < 10; ++i) want.push_back("Entry" + std::to_string(i));
    want.push_back("Below");
    EXPECT_EQ(order, want);
    EXPECT_NEAR(l.scroll->offset(), 1475 - 600, 0.5f) << "scrolled as little as shows the last entry";

    Press(h, engine::Key::Up);  // from Below, back into the list at its last entry
    EXPECT_EQ(Focused(), "Entry9");
    for (int i = 0; i < 7; ++i) Press(h, engine::Key::Up);
    EXPECT_EQ(Focused(), "Entry2");
    EXPECT_TRUE(Inside(FocusNavigator::Instance().focused()->Get<UiRect>()->ScreenBounds(), l.view->ScreenBounds()));
    Press(h, engine::Key::Return);
    EXPECT_EQ(l.log, std::vector<std::string>{"Entry2"});
}

// A list whose entries take no presses is one stop: Down and Up scroll it, and at its end
// the focus moves on.
TEST(UiScroll, ArrowKeysScrollAListOfPlainRowsThenMoveOn) {
    KeyedList l(false);
    Harness& h = l.h;
    Press(h, engine::Key::Tab);
    Press(h, engine::Key::Tab);
    ASSERT_EQ(Focused(), "View");
    Press(h, engine::Key::Down);
    EXPECT_NEAR(l.scroll->offset(), l.scroll->wheelStep, 0.5f);
    Press(h, engine::Key::Return);  // nothing to press
    EXPECT_TRUE(l.log.empty());
    for (int i = 0; i < 20 && Focused() == "View"; ++i) Press(h, engine::Key::Down);
    EXPECT_EQ(Focused(), "Below");
    EXPECT_NEAR(l.scroll->offset(), l.scroll->maxOffset(), 0.5f);
    Press(h, engine::Key::Up);
    for (int i = 0; i < 20 && Focused() == "View"; ++i) Press(h, engine::Key::Up);
    EXPECT_EQ(Focused(), "Above");
    EXPECT_NEAR(l.scroll->offset(), 0.f, 0.5f);

    // A list that fits has nothing to scroll and is no stop.
    l.scroll->content->sizeDelta = {0, 500};
    const std::vector<GameObject*> controls = FocusNavigator::Instance().Controls();
    EXPECT_EQ(std::count(controls.begin(), controls.end(), l.view->gameObject()), 0);
}
