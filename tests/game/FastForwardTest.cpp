// Fast-forward of a volley: the "x2" button, its taps, the speed that steps up by itself,
// the pause in between, and the speed ending with the volley.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/play/ui/FastForward.h"
#include "game/play/ui/PopupPause.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

namespace {

std::vector<int> Speeds(const Play& p) {
    std::vector<int> out;
    for (const auto& e : p.h.TraceEvents())
        if (e.value("event", "") == "speed") out.push_back(e.value("x", 0));
    return out;
}

// Runs for `seconds` of real (unscaled) time.
void RunReal(Play& p, double seconds) {
    const double end = engine::Time::realNow() + seconds;
    while (engine::Time::realNow() < end - 1e-9) p.h.Frames(1);
}

}  // namespace

// A long volley (one ball at the flattest aim takes seconds to climb between the walls):
// the button shows after 3 s; taps on it go 2x, 3x, 1x; the pause holds the time and the
// speed comes back when it closes; the speed ends with the volley.
TEST(FastForward, TapsCycleTheSpeedWhichTheVolleyKeepsUntilTheTurnAdvances) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    FastForward* ff = p.ui()->_FastForward.Get();
    ASSERT_NE(ff, nullptr);
    p.Fire(82);
    EXPECT_TRUE(ff->inVolley());
    RunReal(p, 2.8);
    EXPECT_FALSE(ff->buttonShown());
    EXPECT_FLOAT_EQ(ff->button->transform()->localScale().x, 0) << "hidden for the first 3 s";
    RunReal(p, 0.5);
    ASSERT_TRUE(ff->buttonShown());
    ASSERT_TRUE(p.h.Click("ButtonSpeedFace"));
    EXPECT_EQ(ff->speed(), 2);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 2);
    ASSERT_TRUE(p.h.Click("ButtonSpeedFace"));
    EXPECT_EQ(ff->speed(), 3);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 3);

    PopupPause* pause = p.ui()->_PopupPause.Get();
    pause->Open();
    p.h.Frames(5);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0) << "the pause holds the time";
    ff->Click_Speed();
    EXPECT_EQ(ff->speed(), 3) << "no taps through the pause";
    pause->Close();
    p.h.Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 3) << "back to 3x when the pause closes";

    ff->Click_Speed();
    EXPECT_EQ(ff->speed(), 1);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    ff->Click_Speed();
    ASSERT_TRUE(p.WaitVolleyOver(30));
    ASSERT_TRUE(p.WaitOpen(5));
    EXPECT_FALSE(ff->inVolley());
    EXPECT_EQ(ff->speed(), 1);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 1) << "the next turn runs at 1x";
    EXPECT_FALSE(ff->buttonShown());
    EXPECT_EQ(Speeds(p), (std::vector<int>{2, 3, 1, 2, 1}));
}

// With "speed up long volleys" on, the speed steps up by itself at 5 s and 10 s of the
// volley (real seconds, the pause left out); a tap hands it back to the player.
TEST(FastForward, TheSettingStepsUpAt5And10SecondsUntilThePlayerTaps) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    game::GameData::SetSpeedUpVolleys(true);
    FastForward* ff = p.ui()->_FastForward.Get();
    ff->BeginVolley();  // the clock alone: no balls needed
    RunReal(p, 4.9);
    EXPECT_EQ(ff->speed(), 1);
    RunReal(p, 0.2);
    EXPECT_EQ(ff->speed(), 2);
    PopupPause* pause = p.ui()->_PopupPause.Get();
    pause->Open();
    RunReal(p, 6.0);
    EXPECT_EQ(ff->speed(), 2) << "paused seconds do not count";
    pause->Close();
    RunReal(p, 4.7);
    EXPECT_EQ(ff->speed(), 2);
    RunReal(p, 0.4);
    EXPECT_EQ(ff->speed(), 3);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 3);
    ff->Click_Speed();
    RunReal(p, 3.0);
    EXPECT_EQ(ff->speed(), 1) << "after a tap the player decides";
    ff->EndVolley();

    game::GameData::SetSpeedUpVolleys(false);
    ff->BeginVolley();
    RunReal(p, 11);
    EXPECT_EQ(ff->speed(), 1) << "off by default";
    ff->EndVolley();
}

// --speed N: every volley at N from its first ball, 1x again when the turn advances.
TEST(FastForward, ForcedSpeedAppliesFromTheFirstBallOfEveryVolley) {
    Play p({.extra = {{"speed", "3"}}});
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    for (int volley = 0; volley < 2; ++volley) {
        p.Fire(10);
        EXPECT_FLOAT_EQ(engine::Time::scale(), 3);
        ASSERT_TRUE(p.WaitVolleyOver(10));
        ASSERT_TRUE(p.WaitOpen(5));
        EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
    }
    EXPECT_EQ(Speeds(p), (std::vector<int>{3, 1, 3, 1}));
}

// The speed has one owner: a scene switch in the middle of a fast volley starts the next
// scene at 1x, and a switch from the open pause keeps the old field frozen (the pause
// wins) until the next scene is in, which then runs unpaused at 1x.
TEST(FastForward, SceneSwitchesResetTheSpeedAndThePauseWinsUntilTheSwitchIsOver) {
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "from the pause" : "mid-volley");
        Play p({.extra = {{"speed", "3"}}});
        ASSERT_TRUE(p.WaitOpen());
        p.ClearField();
        p.Fire(82);
        ASSERT_FLOAT_EQ(engine::Time::scale(), 3);
        game::PlayManager* pm = game::PlayManager::Instance();
        if (fromPause) {
            p.ui()->_PopupPause->Open();
            p.ui()->_PopupPause->Click_Home();
            ASSERT_TRUE(pm->isLoadScene);
            p.h.Frames(1);
            EXPECT_FLOAT_EQ(engine::Time::scale(), 0) << "the field stays frozen behind the popup";
        } else {
            pm->LoadScene(game::Data::scene_home, false);
            EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
        }
        ASSERT_TRUE(p.h.RunUntil([&] { return !pm->isLoadScene; }, 10));
        EXPECT_EQ(engine::Scenes::Active().name, game::Data::scene_home);
        EXPECT_FLOAT_EQ(engine::Time::scale(), 1);
        EXPECT_FALSE(pm->speed.paused());
    }
}
