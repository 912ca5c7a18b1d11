// What a player sees of the splash, the title and the home screen at the window sizes we
// check by eye (a phone, full HD, a tall phone and a narrow window): each frame is saved (to
// $VOLLEY_SHOT_DIR, else a temporary folder), and the home screen's controls are checked
// to lie on the screen, clear of each other, and drawn in their colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRect.h"
#include "game/content/Palette.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/home/hub/CtrHome.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/SceneFlowTestKit.h"

using game::testing::Bounds;
using game::testing::ColourAt;
using game::testing::Near;
using game::testing::Overlap;
using game::testing::ShotDir;
using Size = game::testing::LookSize;

namespace {

// The narrow one is a desktop window squeezed from the side.
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {400, 1000}};

// The size as text, used both in failure traces and in picture names, so the pictures of one size
// do not overwrite those of another.
std::string Tag(const Size& s) { return game::testing::SizeTag(s); }

// True when the rectangle keeps the margin to all four window edges. A rectangle without width
// fails, so a collapsed control does not pass as visible. With a 540 wide window and a margin of
// 17, x must be at least 17 and the right edge at most 523.
bool OnScreen(const engine::UiBounds& b, const Size& s, float margin) {
    return b.w > 0 && b.x >= margin && b.y >= margin && b.xMax() <= s.w - margin && b.yMax() <= s.h - margin;
}

// Each size gets its own harness with the window opened at that size, while the empty scene is
// registered just once for the whole process.
engine::testing::HarnessOptions Options(const Size& s, const std::string& scene) {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/look/Empty");
        registered = true;
    }
    return game::testing::GameOptions(
        {.scene = scene, .extra = {{"player-name", "Tester"}}, .windowW = s.w, .windowH = s.h});
}

}  // namespace

TEST(HomeLook, SplashAndTitle) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        engine::testing::Harness h(Options(size, game::Data::scene_splash));
        h.Seconds(1.0);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/splash-" + Tag(size) + ".png"));
        EXPECT_TRUE(Near(ColourAt("ImageLogo", {0.306f, 0.62f}), game::Palette::Accent)) << "the O of the wordmark";
        // The title gives way to home about two seconds after it appears. The one second waited
        // below lets it settle and still leaves its objects there to be measured.
        ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_title; }, 5));
        h.Seconds(1.0);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/title-" + Tag(size) + ".png"));
        EXPECT_TRUE(OnScreen(Bounds("ImageTitle"), size, 0));
        EXPECT_TRUE(OnScreen(Bounds("Loading"), size, 0));
        EXPECT_FALSE(Overlap(Bounds("ImageTitle"), Bounds("Loading")));
    }
}

// Starts in an empty scene so that the name, the counters and the saved run are stored before the
// home scene is loaded and shows them. The saved turn must be 50 or more: with fewer, Play starts
// a run at once and the start panel pictured below never opens.
TEST(HomeLook, HomeScreenSettingsAndStartPanel) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        engine::testing::Harness h(Options(size, "test/look/Empty"));
        game::GameData::SetNickName("Tester");
        game::GameData::SetCoin(12500);
        game::GameData::SetGem(340);
        game::GameData::SetBestScore(98765);
        game::GameData::SetSave_Turn(120);
        game::GameData::SetSave_Score(4321);
        game::PlayManager::Instance()->LoadScene(game::Data::scene_home, false);
        ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_home; }, 3));
        h.Seconds(2.0);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/home-" + Tag(size) + ".png"));
        // 24 units of a 720 wide layout, scaled to the window, less one pixel of tolerance: 17 at
        // a width of 540, 35 at 1080 and about 12.3 at 400.
        const float margin = 24.f * size.w / 720.f - 1;  // the safe margin in window pixels
        // The rectangles are taken now, while no panel is open, because the settings sheet and the
        // start panel shrink the home behind them.
        const engine::UiBounds header = Bounds("MyInfo"), bar = Bounds("CoinGem"), settings = Bounds("ButtonSettings"),
                               mark = Bounds("TitleMark"), play = Bounds("Home/ButtonPlay"),
                               row = Bounds("HubButtons");
        for (const auto& [name, b] : std::vector<std::pair<std::string, engine::UiBounds>>{
                 {"header", header}, {"bar", bar}, {"settings", settings}, {"mark", mark}, {"play", play}, {"row", row}})
            EXPECT_TRUE(OnScreen(b, size, margin)) << name;
        // The header's parts stand clear of the counters and the settings button; the
        // name's line runs under the counters' row.
        for (const char* part : {"MyInfo/ImageIcon", "MyInfo/Slider", "MyInfo/TextName"}) {
            EXPECT_FALSE(Overlap(Bounds(part), bar)) << part;
            EXPECT_FALSE(Overlap(Bounds(part), settings)) << part;
        }
        EXPECT_FALSE(Overlap(settings, bar));
        EXPECT_FALSE(Overlap(mark, play));
        EXPECT_FALSE(Overlap(play, row));
        // Heights count from the top of the window, so a 960 high window allows the mark's centre
        // down to just under 321.
        EXPECT_LT(mark.center().y, size.h / 3.f + 1) << "the title mark sits in the upper third";
        EXPECT_GT(play.h, row.h * 0.8f) << "nothing competes with Play";
        EXPECT_TRUE(Near(ColourAt("Home/ButtonPlay", {0.9f, 0.5f}), game::Palette::Accent));

        // The half second outlasts the sheet's slide; measured earlier, its rows would still be on
        // their way in.
        ASSERT_TRUE(h.Click("ButtonSettings"));
        h.Seconds(0.5);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/home-settings-" + Tag(size) + ".png"));
        for (const char* row : {"ButtonCloseSettings", "MusicVolume", "EffectVolume", "SpeedUpVolleys", "Links",
                                "ButtonControls", "ButtonQuit"})
            EXPECT_TRUE(OnScreen(Bounds(row), size, 0)) << row;
        EXPECT_FALSE(Overlap(Bounds("SpeedUpVolleys"), Bounds("Links")));
        EXPECT_FALSE(Overlap(Bounds("ButtonControls"), Bounds("ButtonQuit")));
        // The open sheet blocks taps on what lies behind it, so it has to be closed before Play
        // can be pressed.
        ASSERT_TRUE(h.Click("ButtonCloseSettings"));
        h.Seconds(0.5);

        // The stored 120 turns are enough for an offer, so this press opens the start panel
        // instead of leaving for the play scene.
        ASSERT_TRUE(h.Click("Home/ButtonPlay"));
        h.Seconds(0.5);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/home-start-" + Tag(size) + ".png"));
        EXPECT_TRUE(OnScreen(Bounds("PanelStart/Card"), size, 0));
        EXPECT_TRUE(Near(ColourAt("PanelStart/Card/ButtonReplay", {0.9f, 0.5f}), game::Palette::Accent));
        ASSERT_TRUE(h.Click("PanelStart/Card/ButtonClose"));
        h.Seconds(0.5);

        // The shop is only photographed, and it may stay open because the harness ends with this
        // pass of the loop.
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonShop"));
        h.Seconds(0.6);
        ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/home-shop-" + Tag(size) + ".png"));
    }
}
