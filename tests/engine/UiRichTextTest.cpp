// Rich-text tags: sizes, colours and bold, nested; anything malformed shows as typed.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// A run with no colour of its own: hasColor is false, so the empty colour is never compared. The
// default size of 28 matches the base size the test hands to Parse.
RichRun Plain(const std::string& text, float size = 28, bool bold = false) { return {text, size, bold, false, {}}; }
RichRun Coloured(const std::string& text, Color c, float size = 28, bool bold = false) {
    return {text, size, bold, true, c};
}

// The runs are listed in reading order, and neighbouring text in a different style is a separate
// run.
struct Case {
    const char* input;
    std::vector<RichRun> runs;
};

}  // namespace

TEST(UiRichText, ParsesTagsAndShowsEverythingMalformedAsTyped) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // In the eight-digit colour the last pair is alpha: 80 hex is 128, giving 128/255, about 0.5.
    // In the nested row "c" takes size 40, blue and bold together, while "d" is back to size 40
    // alone. In the crossed row the size pair encloses "x</b>", which leaves both bold tags as
    // text: "<b>" stays at 28 and "x</b>" gets 30.
    const Case cases[] = {
        {"plain text", {Plain("plain text")}},
        {"", {}},
        {"<size=40>big</size> small", {Plain("big", 40), Plain(" small")}},
        {"<color=#ff0000>red</color>", {Coloured("red", red)}},
        {"<color=#00ff0080>half</color>", {Coloured("half", {0, 1, 0, 128 / 255.f})}},
        {"<color=#404252>Nickname length is short</color>",
         {Coloured("Nickname length is short", Color::RGB(0x404252))}},
        {"<color=red>r</color>", {Coloured("r", red)}},
        {"<b>bold</b> not", {Plain("bold", 28, true), Plain(" not")}},
        {"<size=40>a<color=#0000ff>b<b>c</b></color>d</size>",
         {Plain("a", 40), Coloured("b", blue, 40), Coloured("c", blue, 40, true), Plain("d", 40)}},
        {"line one\n<size=22>line two</size>", {Plain("line one\n"), Plain("line two", 22)}},
        {"<size=12.5>x</size>", {Plain("x", 12.5f)}},
        // Malformed: all plain text.
        {"<size=>x</size>", {Plain("<size=>x</size>")}},
        {"<size=abc>x</size>", {Plain("<size=abc>x</size>")}},
        {"<size=0>x</size>", {Plain("<size=0>x</size>")}},
        {"<color=#zzz>x</color>", {Plain("<color=#zzz>x</color>")}},
        {"<color=#12345>x</color>", {Plain("<color=#12345>x</color>")}},
        {"<color=purple-ish>x</color>", {Plain("<color=purple-ish>x</color>")}},
        {"<size=30>unclosed", {Plain("<size=30>unclosed")}},
        {"closing only</size>", {Plain("closing only</size>")}},
        {"a < b and c > d", {Plain("a < b and c > d")}},
        {"<SIZE=30>upper</SIZE>", {Plain("<SIZE=30>upper</SIZE>")}},
        {"<i>no italics</i>", {Plain("<i>no italics</i>")}},
        {"<<b>x</b>", {Plain("<"), Plain("x", 28, true)}},
        {"<size=40>a</color>", {Plain("<size=40>a</color>")}},
        // Crossed tags: only the properly nested pair counts.
        {"<b><size=30>x</b></size>", {Plain("<b>"), Plain("x</b>", 30)}},
    };
    for (const Case& c : cases) {
        // Base style for text outside any tag: size 28, not bold.
        auto runs = RichText::Parse(c.input, 28, false);
        // Has to be an ASSERT, since the loop below indexes both lists by the same i and a
        // differing count would read past the end of the shorter one. Empty input expects no runs
        // at all, so its loop does nothing.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.input << " run " << i;
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size) << c.input << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.input << " run " << i;
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.input << " run " << i;
            // Colour matters only where a tag set it; for other runs the hasColor check above is
            // enough.
            if (c.runs[i].hasColor) {
                EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6) << c.input;
                EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6) << c.input;
                EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6) << c.input;
                EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6) << c.input;
            }
        }
    }
    // Strip drops the tags and keeps all the text between them, including the space that lies
    // outside both pairs.
    EXPECT_EQ(RichText::Strip("<color=#ffd34d>+200</color> <b>bonus</b>"), "+200 bonus");
}
