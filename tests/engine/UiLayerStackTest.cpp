// The layer stack: only the top layer takes presses and the back key, a press beneath it
// is swallowed rather than passed through, a layer pops however it goes (closed, its
// owner destroyed, its root destroyed) and its restore step runs exactly once.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/UiInput.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A component that owns a layer, as a panel does.
class Owner : public Component {
public:
    LayerHandle layer;
};

}  // namespace

TEST(LayerStack, OnlyTheTopLayerTakesPressesAndWhatLiesBeneathSwallowsNothingThrough) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> log;
    uitest::LoggingButton(stage.root, "Home", &log, {0, 300});
    UiRect* panel = UiRect::Create("Panel", stage.root);
    panel->Stretch();
    uitest::LoggingButton(panel, "PanelButton", &log, {0, -300});
    h.Frames(1);

    LayerHandle layer;
    layer.Open("Panel", panel->gameObject());
    ASSERT_TRUE(h.Click("Home"));  // visible and beneath the top layer
    ASSERT_TRUE(h.Click("PanelButton"));
    EXPECT_EQ(log, std::vector<std::string>{"PanelButton"});
    Vec2 home;
    ASSERT_TRUE(h.ScreenCenterOf("Home", home));
    EXPECT_TRUE(UiInput::Instance().IsOverUi(home)) << "world input must leave the press alone too";

    layer.Close();
    ASSERT_TRUE(h.Click("Home"));
    EXPECT_EQ(log, (std::vector<std::string>{"PanelButton", "Home"}));
}

TEST(LayerStack, TheBackKeyGoesToTheTopLayerOnlyAndToTheSceneWhenNoneIsOpen) {
    Harness h;
    auto stage = uitest::MakeStage();
    std::vector<std::string> backs;
    bool sceneSaw = false;
    LayerStack& s = LayerStack::Instance();
    LayerHandle lower, upper;
    lower.Open("Lower", stage.root->gameObject(), [&] { backs.push_back("Lower"); });
    upper.Open("Upper", stage.root->gameObject(), [&] {
        backs.push_back("Upper");
        upper.Close();
    });
    Input::InjectBack();
    h.Frames(1);
    sceneSaw = s.BackForScene();
    EXPECT_EQ(backs, std::vector<std::string>{"Upper"});
    EXPECT_FALSE(sceneSaw);
    EXPECT_EQ(s.TopName(), "Lower");

    lower.Close();
    Input::InjectBack();
    h.Frames(1);
    EXPECT_TRUE(s.BackForScene());
    h.Frames(1);
    EXPECT_FALSE(s.BackForScene()) << "only in the frame the key went down";
    EXPECT_EQ(backs.size(), 1u);
}

TEST(LayerStack, ALayerPopsHoweverItGoesAndRestoresOnce) {
    Harness h;
    auto stage = uitest::MakeStage();
    LayerStack& s = LayerStack::Instance();
    int restored = 0;

    // Its owner destroyed: the handle goes with it.
    GameObject* owner = GameObject::Create("Owner");
    owner->Add<Owner>()->layer.Open("Owned", stage.root->gameObject(), {}, [&] { ++restored; });
    EXPECT_EQ(s.TopName(), "Owned");
    Destroy(owner);
    h.Frames(1);
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(restored, 1);

    // Its root destroyed (the scene went away): popped at the next frame's input.
    UiRect* root = UiRect::Create("Root", stage.root);
    LayerHandle handle;
    handle.Open("Rooted", root->gameObject(), {}, [&] { ++restored; });
    Destroy(root->gameObject());
    h.Frames(2);
    EXPECT_TRUE(s.Empty());
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(restored, 2);
    handle.Close();  // already gone: nothing more
    EXPECT_EQ(restored, 2);

    // Each push and pop is traced with its name.
    int pushes = 0, pops = 0;
    for (const auto& e : h.TraceEvents()) {
        if (e.value("event", "") != "layer") continue;
        pushes += e.value("op", "") == "push";
        pops += e.value("op", "") == "pop";
    }
    EXPECT_EQ(pushes, 2);
    EXPECT_EQ(pops, 2);
}
