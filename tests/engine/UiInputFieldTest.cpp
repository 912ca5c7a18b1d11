// The text field: focus on a press, one change per typed character, the end of editing on
// Return or a press elsewhere, the character limit, and listeners that rewrite the text.
#include <gtest/gtest.h>

#include <regex>

#include "UiTestKit.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using engine::testing::Harness;

namespace {
struct Field {
    InputField* field;
    std::vector<std::string> events;
};

void Listen(Field& f) {
    f.field->onSelect.AddListener([&f] { f.events.push_back("select"); });
    f.field->onValueChanged.AddListener([&f](const std::string& s) { f.events.push_back("change:" + s); });
    f.field->onEndEdit.AddListener([&f](const std::string& s) { f.events.push_back("end:" + s); });
}
}  // namespace

TEST(UiInputField, EventsComeInOrderAndEditingEndsOnReturnOrAPressElsewhere) {
    Harness h;
    auto stage = uitest::MakeStage();
    Field f{UiFactory::MakeInputField(stage.root, "Nick", "Nickname", {500, 88}), {}};
    uitest::Box(stage.root, "Elsewhere", {100, 100}, {0, -300});
    Listen(f);

    h.Type("ignored");  // not focused yet
    EXPECT_TRUE(f.events.empty());
    h.Click("Nick");
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_TRUE(h.Find("Nick/Text Area/Placeholder")) << "the placeholder shows while empty";
    h.Type("ab");
    EXPECT_FALSE(h.Find("Nick/Text Area/Placeholder"));
    EXPECT_EQ(f.field->textComponent->text(), "ab");
    h.Type("\b");
    h.Type("c\n");
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.events, (std::vector<std::string>{"select", "change:a", "change:ab", "change:a", "change:ac", "end:ac"}));

    f.events.clear();
    h.Click("Nick");
    h.Type("d");
    h.Click("Elsewhere");
    h.Type("e");
    EXPECT_EQ(f.events, (std::vector<std::string>{"select", "change:acd", "end:acd"}));

    // A press on the field itself keeps it focused.
    f.events.clear();
    h.Click("Nick");
    h.Click("Nick");
    EXPECT_EQ(f.events, (std::vector<std::string>{"select"}));
    // Switching UI input off ends the edit.
    stage.dispatcher->SetActive(false);
    h.Frames(1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"select", "end:acd"}));
}

TEST(UiInputField, CharacterLimitAndListenersThatRewriteTheText) {
    // Declared before the harness: the field is still focused when the harness shuts down,
    // and its end-of-edit listener writes here.
    Field f{};
    Harness h;
    auto stage = uitest::MakeStage();
    f.field = UiFactory::MakeInputField(stage.root, "Nick", "Nickname", {500, 88});
    f.field->characterLimit = 4;
    Listen(f);
    h.Click("Nick");
    h.Type("héllo");  // characters, not bytes
    EXPECT_EQ(f.field->text(), "héll");
    EXPECT_EQ(f.events.size(), 5u) << "select and four changes";

    // The nickname editors keep only ASCII letters and digits, on every change.
    f.field->characterLimit = 0;
    f.field->SetTextWithoutNotify("");
    InputField* in = f.field;
    in->onValueChanged.AddListener(
        [in](const std::string& s) { in->SetText(std::regex_replace(s, std::regex("[^0-9a-zA-Z]"), "")); });
    h.Type("a_b c9!");
    EXPECT_EQ(in->text(), "abc9");
    EXPECT_EQ(in->textComponent->text(), "abc9");
}
