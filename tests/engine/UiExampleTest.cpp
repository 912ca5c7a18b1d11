// The UI example screen works as a player would use it: a button drops the toast in, the
// popup fades in by itself and its OK closes it, the text field greets by name.
#include <gtest/gtest.h>

#include "engine/examples/Examples.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using engine::testing::Harness;

TEST(UiExample, ButtonsPopupAndTextFieldWork) {
    examples::RegisterExamples();
    Harness h({.scene = "examples/Ui"});
    UiRect* toast = h.Find("Toast")->Get<UiRect>();
    EXPECT_LE(toast->ScreenBounds().yMax(), 0) << "hidden above the top";
    ASSERT_TRUE(h.Click("Button_Play"));
    h.Seconds(0.3);
    EXPECT_NEAR(toast->ScreenBounds().y, 24 * 0.75f, 0.5f) << "dropped in, 24 below the top";
    EXPECT_EQ(h.Find("Toast/Text")->Get<Text>()->text(), "Play pressed");

    ASSERT_TRUE(h.RunUntil([&] { return h.Find("Popup") != nullptr; }, 2));
    h.Seconds(0.3);
    EXPECT_FLOAT_EQ(h.Find("Popup")->Get<CanvasGroup>()->alpha, 1);
    ASSERT_TRUE(h.Click("Popup/Body/Button_OK"));
    h.Seconds(0.3);
    EXPECT_FALSE(h.Find("Popup"));

    ASSERT_TRUE(h.Click("Input_Nick"));
    h.Type("Mina\n");
    h.Frames(2);
    EXPECT_EQ(h.Find("Toast/Text")->Get<Text>()->text(), "Hello, Mina");
}
