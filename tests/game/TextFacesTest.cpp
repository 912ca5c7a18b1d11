// Text the player reads whatever the name and whatever became of the font: a nickname in
// another script is drawn by an installed face that has its characters (never the font's
// missing-glyph boxes), and a damaged font still leaves the screens readable. The nickname
// editor says what it keeps.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"

namespace fs = std::filesystem;
using game::GameData;

namespace {

engine::testing::HarnessOptions Options() {
    return game::testing::GameOptions({.extra = {{"ads", "finish"}, {"player-name", "Tester"}}, .windowW = 540, .windowH = 960});
}

bool OpenHomeAs(engine::testing::Harness& h, const std::string& name) {
    GameData::SetNickName(name);
    GameData::SetNickNameChosen(true);
    if (!h.LoadScene(game::Data::scene_home)) return false;
    h.Seconds(1.5);
    return true;
}

engine::Text* Label(const std::string& name) {
    engine::GameObject* go = engine::World::Instance().FindObject(name);
    return go ? go->Get<engine::Text>() : nullptr;
}

// Pixels inside the label's drawn text that stand out from the colour at its box's corner.
int InkOf(engine::Text* t) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!t || !engine::RenderModule::Instance()->ReadPixels(px, w, h)) return -1;
    const engine::UiBounds b = t->DrawnBounds();
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    const int x0 = std::max(0, static_cast<int>(b.x)), y0 = std::max(0, static_cast<int>(b.y));
    const int x1 = std::min(w, static_cast<int>(b.xMax())), y1 = std::min(h, static_cast<int>(b.yMax()));
    if (x1 <= x0 || y1 <= y0) return 0;
    const std::uint8_t* bg = at(x0, y0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = at(x, y);
            n += std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 150;
        }
    return n;
}

}  // namespace

// In the home header and on the profile page's name pill: every character of the name
// has a face, and the name is drawn. A character no installed font has is counted the
// same way, which is what shows the check can fail.
TEST(TextFaces, NamesInOtherScriptsShowWithoutBoxes) {
    struct Case {
        std::string name;
        bool drawable;
    };
    const Case cases[] = {
        {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", true},  // Жанна
        {"\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99", true},      // 李小龙
        {"Zo\xC3\xAB", true},                                // Zoë
        {"\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD", false},         // private use: no font has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h(Options());
        const long long before = engine::TextCache::Shared().uncoveredCount();
        ASSERT_TRUE(OpenHomeAs(h, c.name));
        ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/name-home-" + std::to_string(&c - cases) + ".png"));
        engine::Text* header = Label("MyInfo/TextName");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->ShownText(), c.name);
        EXPECT_GT(InkOf(header), 15);
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonMyPage"));
        h.Seconds(0.8);
        ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/name-profile-" + std::to_string(&c - cases) + ".png"));
        engine::Text* pill = Label("ButtonName/TextName");
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->ShownText(), c.name);
        EXPECT_GT(InkOf(pill), 15);
        const long long boxes = engine::TextCache::Shared().uncoveredCount() - before;
        if (c.drawable) EXPECT_EQ(boxes, 0) << "characters drawn as missing-glyph boxes";
        else EXPECT_GT(boxes, 0);
    }
}

// Both nickname editors say under the field what it keeps.
TEST(TextFaces, TheNicknameEditorTellsWhatItKeeps) {
    engine::testing::Harness h(Options());
    ASSERT_TRUE(OpenHomeAs(h, "Tester"));
    ASSERT_TRUE(h.Click("Home/HubButtons/ButtonMyPage"));
    h.Seconds(0.8);
    ASSERT_TRUE(h.Click("ButtonName"));
    h.Seconds(0.8);
    ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/nickname-hint.png"));
    engine::Text* hint = Label("Popup_InputName/Panel/Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->ShownText(), "Letters and digits, 3-12");
    EXPECT_GT(InkOf(hint), 30);
    const engine::UiBounds field = game::testing::Bounds("Popup_InputName/Panel/InputNickName");
    const engine::UiBounds words = hint->DrawnBounds();
    EXPECT_GE(words.y, field.yMax()) << "under the field";
    EXPECT_LE(words.yMax(), game::testing::Bounds("Popup_InputName/Panel/ButtonOk").y) << "above OK";
    EXPECT_NE(Label("Popup_InputName/Panel/Title"), nullptr);
}

// The font fontconfig names for the family is damaged on disk (cut short after it was
// indexed): the game says so and draws its text in another installed face (here the
// monospaced one beside it).
TEST(TextFaces, ADamagedFontStillLeavesTheScreensReadable) {
    const fs::path droid = "/usr/share/fonts/truetype/droid";
    if (!fs::is_directory(droid)) GTEST_SKIP() << "needs the wide-coverage font tools/setup installs";
    const fs::path dir = fs::temp_directory_path() / ("volley-damaged-font-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fonts");
    fs::create_directories(dir / "cache");
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"})
        fs::copy_file(dejavu / f, dir / "fonts" / f);
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                      << "<fontconfig><dir>" << (dir / "fonts").string() << "</dir><dir>"
                                      << droid.string() << "</dir><cachedir>" << (dir / "cache").string()
                                      << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    // Indexed whole, then cut: what a disk fault after installing leaves.
    FcFini();
    ASSERT_TRUE(FcInit());
    FcFini();
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) fs::resize_file(dir / "fonts" / f, 300000);
    if (engine::TextCache::DefaultFont(false) != (dir / "fonts" / "DejaVuSans.ttf").string()) {
        unsetenv("FONTCONFIG_FILE");
        fs::remove_all(dir);
        GTEST_SKIP() << "the default font was looked up before this test (run it in its own process)";
    }

    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    {
        engine::testing::Harness h(Options());
        ASSERT_TRUE(OpenHomeAs(h, "Tester"));
        ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/damaged-font-home.png"));
        engine::Text* name = Label("MyInfo/TextName");
        ASSERT_NE(name, nullptr);
        EXPECT_GT(InkOf(name), 30) << "the header shows the name";
        int drawn = 0, labels = 0;
        for (engine::Text* t : engine::FindAll<engine::Text>()) {
            const engine::UiBounds b = t->DrawnBounds();
            if (t->text().empty() || !t->enabled() || b.w <= 0 || b.x < 0 || b.y < 0 || b.yMax() > 960) continue;
            ++labels;
            drawn += InkOf(t) > 10;
        }
        EXPECT_GE(labels, 8);
        EXPECT_EQ(drawn, labels) << "every label on the screen carries ink";
    }
    int told = 0;
    for (auto& l : engine::Log::Captured())
        told += l.text.find("cannot open font '" + (dir / "fonts").string()) != std::string::npos &&
                l.text.find("instead") != std::string::npos;
    engine::Log::SetCapture(false);
    EXPECT_GE(told, 1) << "the log says which font failed and what draws instead";
    EXPECT_LE(told, 2) << "once per face";
    unsetenv("FONTCONFIG_FILE");
    fs::remove_all(dir);
}
