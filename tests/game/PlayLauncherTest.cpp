// The launcher: the rhythm of a volley, the first ball home setting the next launch
// point, the call-back, and the pickups gathered into more balls.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

namespace {

struct Launch {
    long step;  // fixed steps since the shot
    int count;
};

// Counts the physics clock's steps.
class StepCounter : public engine::Component {
public:
    long steps = 0;

protected:
    void OnFixedUpdate() override { ++steps; }
};

StepCounter* CountSteps() { return engine::GameObject::Create("StepCounter")->Add<StepCounter>(); }

// Fires and records the fixed step of every launch (each lowers the ball count by one). At
// 60 frames a second a frame runs at most one step, so a frame's launches are its step's.
std::vector<Launch> FireAndWatch(Play& p, float angle, int expected) {
    std::vector<Launch> out;
    Player* pl = p.player();
    StepCounter* clock = CountSteps();
    int last = pl->ballCount();
    p.Fire(angle);
    const long s0 = clock->steps;
    if (pl->ballCount() != last) out.push_back({0, last = pl->ballCount()});
    while (static_cast<int>(out.size()) < expected && clock->steps - s0 < 250) {
        p.h.Frames(1);
        if (pl->ballCount() != last) out.push_back({clock->steps - s0, last = pl->ballCount()});
    }
    return out;
}

}  // namespace

TEST(PlayLauncher, TenBallsLeaveEvery35MillisecondsOfThePhysicsClockAndTheCountRunsDown) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    p.player()->ballMaxCount = 10;
    p.player()->SetBallCount(10);
    auto launches = FireAndWatch(p, 20, 10);
    ASSERT_EQ(launches.size(), 10u);
    // The schedule runs on the physics clock: the first at once, then each in the first
    // 0.02 s step at or after its 0.035 s, whatever the frame rate or the game speed.
    const long due[] = {0, 2, 4, 6, 7, 9, 11, 13, 14, 16};
    for (int i = 0; i < 10; ++i) {
        const Launch& l = launches[static_cast<size_t>(i)];
        EXPECT_EQ(l.count, 9 - i);
        EXPECT_EQ(l.step, due[i]) << i;
    }
    EXPECT_EQ(p.ui()->textBallCount->text(), "x0");
    EXPECT_EQ(p.Count("shot"), 1);
}

TEST(PlayLauncher, OneBallLandsFirstAndMovesTheLaunchPointWhereItLanded) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    StepCounter* clock = CountSteps();
    p.Fire(-35);
    const long s0 = clock->steps;
    EXPECT_EQ(p.player()->activeBall.size(), 1u) << "launched at once";
    // The end watcher starts 0.07 s later on the physics clock (in its fourth step),
    // fading the ball count out.
    p.h.RunUntil([&] { return clock->steps - s0 >= 3; }, 1);
    EXPECT_FLOAT_EQ(p.ui()->textBallCount->color.a, 1);
    p.h.RunUntil([&] { return clock->steps - s0 >= 4; }, 1);
    p.h.Frames(1);
    EXPECT_LT(p.ui()->textBallCount->color.a, 1);

    Ball* ball = p.player()->activeBall.front().Get();
    ASSERT_TRUE(p.h.RunUntil([&] { return ball->isReset; }, 10));
    // Put away where it landed, at once: no flight home for the first ball.
    EXPECT_TRUE(p.player()->isFirst);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(p.player()->nextPosition.x, ball->transform()->position().x);
    EXPECT_LT(ball->transform()->position().y, PlayLayout::kLauncherY + 0.05f);
    EXPECT_NEAR(p.guide()->transform()->position().x, p.player()->nextPosition.x, 1e-5);
    EXPECT_FLOAT_EQ(p.guide()->transform()->rotation(), 0) << "the aim points straight up again";
    EXPECT_NEAR(p.guide()->transform()->position().y, PlayLayout::kLauncherY, 1e-4);
    ASSERT_TRUE(p.WaitOpen(3));
    EXPECT_EQ(p.game()->turnCount, 2);
    EXPECT_FALSE(p.player()->isFirst);
}

TEST(PlayLauncher, CallingBackWhileLaunchingKeepsTheRestHomeAndAdvancesTheTurn) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    const float startX = p.player()->nextPosition.x;
    p.player()->ballMaxCount = 10;
    p.player()->SetBallCount(10);
    auto launches = FireAndWatch(p, 15, 3);
    ASSERT_EQ(launches.size(), 3u);
    p.ui()->Click_ReturnBall();
    p.ui()->Click_ReturnBall();  // a second press does nothing
    int collectSounds = 0;
    for (const auto& e : p.h.TraceEvents())
        collectSounds += e.value("name", "") == "sound_play_common_sfx_ballcollect";
    EXPECT_EQ(collectSounds, 1);
    p.h.Seconds(0.1);
    EXPECT_EQ(p.player()->ballCount(), 7) << "no ball left after the call-back";
    p.h.Seconds(0.2);
    EXPECT_TRUE(p.player()->activeBall.empty());
    EXPECT_FLOAT_EQ(p.player()->nextPosition.x, startX) << "no ball had landed";
    ASSERT_TRUE(p.WaitOpen(3));
    EXPECT_EQ(p.game()->turnCount, 2);
    EXPECT_EQ(p.player()->ballCount(), 10);
    EXPECT_EQ(p.ui()->textBallCount->text(), "x10");
}

TEST(PlayLauncher, ThreePickupsInAVolleyMakeThreeMoreBalls) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    std::vector<BlockBall*> pickups;
    for (int pos = 1; pos <= 3; ++pos) pickups.push_back(Play::Pickup(p.SpawnRow(pos, 5)));
    p.Fire(0);
    p.h.Frames(5);
    for (BlockBall* b : pickups) b->Collect();
    pickups[0]->Collect();  // collected once only
    EXPECT_EQ(p.player()->addBallBlock.size(), 3u);
    // Collected pickups drop to the launcher line while the volley goes on.
    p.h.Seconds(1.2);
    EXPECT_NEAR(pickups[2]->transform()->position().y, PlayLayout::kLauncherY, 1e-3);
    ASSERT_TRUE(p.WaitVolleyOver());
    ASSERT_TRUE(p.h.RunUntil([&] { return p.game()->turnCount == 2; }, 3));
    EXPECT_EQ(p.player()->textGetBallCount->text(), "+3");
    EXPECT_EQ(p.player()->ballMaxCount, 4);
    EXPECT_EQ(p.player()->ballCount(), 4);
    EXPECT_TRUE(p.player()->addBallBlock.empty());
    for (BlockBall* b : pickups) EXPECT_FALSE(b->gameObject()->activeSelf()) << "back in its pool";
}
