// Pointer routing: the topmost element gets the press, canvas groups let it through or
// swallow it, the input dispatcher switches everything off, drags and releases follow
// the press, and buttons run exactly the listeners they hold when clicked.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

using namespace engine;
using engine::testing::Harness;

TEST(UiPointer, ClickGoesToTheTopmostElementOnly) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    uitest::LoggingButton(stage.root, "Below", &log);
    Button* above = uitest::LoggingButton(stage.root, "Above", &log);
    ASSERT_TRUE(h.Click("Above"));
    EXPECT_EQ(log, (std::vector<std::string>{"Above"}));

    // Putting the lower one last in the sibling order puts it on top.
    log.clear();
    h.Find("Below")->transform()->SetAsLastSibling();
    h.Click("Above");  // same spot
    EXPECT_EQ(log, (std::vector<std::string>{"Below"}));

    // An inactive element is not there at all.
    log.clear();
    h.Find("Below")->SetActive(false);
    h.Click("Above");
    EXPECT_EQ(log, (std::vector<std::string>{"Above"}));

    // A graphic that is not a raycast target does not catch the pointer; a label that is
    // one hands its press to the button it belongs to.
    log.clear();
    above->targetGraphic->raycastTarget = false;
    h.Click("Above");
    EXPECT_TRUE(log.empty());
    UiRect* label = UiRect::Create("Label", above->rect());
    label->Stretch();
    label->gameObject()->Add<Text>()->SetText("OK");
    h.Click("Above/Label");
    EXPECT_EQ(log, (std::vector<std::string>{"Above"}));
}

TEST(UiPointer, LaterCanvasesAndHigherSortingOrdersAreOnTop) {
    Harness h;
    auto high = uitest::MakeStage("High", 5);
    Canvas* low = Canvas::Create("Low", 0);
    std::vector<std::string> log;
    uitest::LoggingButton(high.root, "OnHigh", &log);
    uitest::LoggingButton(low->rootRect(), "OnLow", &log);
    h.Click("OnLow");
    EXPECT_EQ(log, (std::vector<std::string>{"OnHigh"})) << "sorting order beats creation order";
    log.clear();
    Canvas* later = Canvas::Create("Later", 5);
    uitest::LoggingButton(later->rootRect(), "OnLater", &log);
    h.Click("OnLow");
    EXPECT_EQ(log, (std::vector<std::string>{"OnLater"})) << "equal orders: the later canvas is on top";
}

TEST(UiPointer, CanvasGroupsLetThePointerThroughOrSwallowIt) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    uitest::LoggingButton(stage.root, "Below", &log);
    UiRect* popup = UiRect::Create("Popup", stage.root);
    popup->Stretch();
    CanvasGroup* group = popup->gameObject()->Add<CanvasGroup>();
    Button* top = uitest::LoggingButton(popup, "Top", &log);

    group->blocksRaycasts = false;
    h.Click("Top");
    EXPECT_EQ(log, (std::vector<std::string>{"Below"})) << "passes through to what lies below";
    Vec2 c, empty{10, 10};
    h.ScreenCenterOf("Top", c);
    EXPECT_TRUE(UiInput::Instance().IsOverUi(c));
    EXPECT_FALSE(UiInput::Instance().IsOverUi(empty)) << "world input may have the bare screen";

    log.clear();
    group->blocksRaycasts = true;
    group->interactable = false;
    h.Click("Top");
    EXPECT_TRUE(log.empty()) << "still in the way, but receives nothing";
    EXPECT_FALSE(top->IsInteractable());

    // A nested group cannot undo a parent's "no raycasts" unless it ignores its parents.
    log.clear();
    group->interactable = true;
    group->blocksRaycasts = false;
    CanvasGroup* inner = top->gameObject()->Add<CanvasGroup>();
    inner->blocksRaycasts = true;
    h.Click("Top");
    EXPECT_EQ(log, (std::vector<std::string>{"Below"}));
    log.clear();
    inner->ignoreParentGroups = true;
    h.Click("Top");
    EXPECT_EQ(log, (std::vector<std::string>{"Top"}));
}

TEST(UiPointer, NothingReceivesInputWhileTheDispatcherIsInactive) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    uitest::LoggingButton(stage.root, "Button", &log);
    Image* pad = uitest::Box(stage.root, "Pad", {100, 100}, {0, 300});
    pad->gameObject()->Add<uitest::Recorder>(&log);

    stage.dispatcher->SetActive(false);
    h.Click("Button");
    h.Click("Pad");
    Vec2 c;
    ASSERT_TRUE(h.ScreenCenterOf("Pad", c));
    h.Press(c);
    h.Drag(c + Vec2{30, 0});
    h.Release(c);
    EXPECT_TRUE(log.empty());

    stage.dispatcher->SetActive(true);
    h.Click("Button");
    EXPECT_EQ(log, (std::vector<std::string>{"Button"}));

    // Switching input off in the middle of a press: the element is let go, never clicked.
    log.clear();
    h.Press(c);
    stage.dispatcher->SetActive(false);
    h.Frames(1);
    stage.dispatcher->SetActive(true);
    h.Release(c);
    EXPECT_EQ(log, (std::vector<std::string>{"down:Pad", "up:Pad"}));
}

TEST(UiPointer, DragAndReleaseGoToThePressedElement) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    uitest::Box(stage.root, "A", {100, 100}, {-200, 0})->gameObject()->Add<uitest::Recorder>(&log);
    uitest::Box(stage.root, "B", {100, 100}, {200, 0})->gameObject()->Add<uitest::Recorder>(&log);
    Vec2 a, b;
    h.ScreenCenterOf("A", a);
    h.ScreenCenterOf("B", b);

    h.Press(a);
    h.Drag(b);
    h.Drag(b + Vec2{5, 5});
    h.Release(b + Vec2{5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"down:A", "drag:A", "drag:A", "up:A"}))
        << "B never hears of it, and a release elsewhere is no click";

    // A release that also moved: the move is a drag first; still on B, so a click.
    log.clear();
    h.Press(b);
    h.Release(b + Vec2{10, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"down:B", "drag:B", "up:B", "click:B"}));
}

TEST(UiPointer, ButtonRunsOnlyTheListenersItHoldsInTheOrderAdded) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    Button* ok = uitest::LoggingButton(stage.root, "OK", &log);
    ok->onClick.AddListener([&] { log.push_back("second"); });
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener([&] { log.push_back("new 1"); });
    ok->onClick.AddListener([&] { log.push_back("new 2"); });
    h.Click("OK");
    EXPECT_EQ(log, (std::vector<std::string>{"new 1", "new 2"}));

    // The confirm protocol: the first listener resets the button to only itself; the
    // caller's handler added after it still runs for this click, and never again.
    log.clear();
    std::function<void()> reset;
    reset = [&] {
        log.push_back("reset");
        ok->onClick.RemoveAllListeners();
        ok->onClick.AddListener(reset);
    };
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener(reset);
    ok->onClick.AddListener([&] { log.push_back("buy"); });
    h.Click("OK");
    h.Click("OK");
    EXPECT_EQ(log, (std::vector<std::string>{"reset", "buy", "reset"}));

    // Not interactable: no click; pressing and letting go outside: no click either.
    log.clear();
    ok->interactable = false;
    h.Click("OK");
    ok->interactable = true;
    Vec2 c;
    h.ScreenCenterOf("OK", c);
    h.Press(c);
    EXPECT_TRUE(ok->isPressed());
    h.Release({c.x + 300, c.y});
    EXPECT_FALSE(ok->isPressed());
    EXPECT_TRUE(log.empty());
}

namespace {
// A button that shrinks while held and springs back, as the game's buttons do, on real
// time so that it also works while the game is paused.
class ShrinkingButton : public Button {
public:
    void OnPointerDown(const PointerEvent& e) override {
        Button::OnPointerDown(e);
        tween::Kill(transform());
        tween::Scale(transform(), 0.95f, 0.1f).SetEase(Ease::OutCubic).RealTime();
    }
    void OnPointerUp(const PointerEvent& e) override {
        Button::OnPointerUp(e);
        tween::Kill(transform());
        tween::Scale(transform(), 1.f, 0.4f).SetEase(Ease::OutElastic).RealTime();
    }
};
}  // namespace

TEST(UiPointer, DerivedButtonsAnimateOnPressAndReleaseAndStillClick) {
    Harness h;
    auto stage = uitest::MakeStage();
    Image* img = uitest::Box(stage.root, "Shrink", {200, 100});
    auto* b = img->gameObject()->Add<ShrinkingButton>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Time::SetScale(0);
    Vec2 c;
    h.ScreenCenterOf("Shrink", c);
    h.Press(c);
    h.Seconds(0.2);
    EXPECT_NEAR(b->transform()->localScale().x, 0.95f, 1e-4);
    // The shrunk button is still hit where it is, and the release clicks it.
    h.Release(c);
    EXPECT_EQ(clicks, 1);
    h.Seconds(0.5);
    EXPECT_NEAR(b->transform()->localScale().x, 1.f, 1e-4);
    Time::SetScale(1);
}

TEST(UiPointer, WorldPointsGoThroughTheMainCamera) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    uitest::Box(stage.root, "Centre", {100, 100})->gameObject()->Add<uitest::Recorder>(&log);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->Add<Camera>()->size = 6.4f;
    cam->transform()->SetPosition({2, -1, 0});
    EXPECT_NEAR(Harness::WorldToScreen({2, -1}).x, 270, 1e-3);
    EXPECT_NEAR(Harness::WorldToScreen({2, -1}).y, 480, 1e-3);
    EXPECT_NEAR(Harness::WorldToScreen({3, 0}).x, 270 + 75, 1e-3) << "960 px over 12.8 units";
    h.PressWorld({2, -1});
    h.DragWorld({2.1f, -1});
    h.ReleaseWorld({2.1f, -1});
    EXPECT_EQ(log, (std::vector<std::string>{"down:Centre", "drag:Centre", "up:Centre", "click:Centre"}));
}
