// Eases, loops, relative and real-time tweens, kill by target and death with the target.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;
using engine::testing::Harness;

TEST(Ease, EveryEaseRunsFromZeroToOne) {
    // The loop casts each integer from 0 up to InOutFlash, so the enum values must stay
    // contiguous; an ease placed after InOutFlash would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6) << EaseName(e);
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case { Ease e; float t, expected; };
    // The values come from the curves' formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and
    // OutBounce at 0.5 is 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625. OutBack and OutElastic
    // pass 1 on the way, so an ease's result must not be clamped to 0-1.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutFlash, 0.5f, 0.75f},
        {Ease::InOutFlash, 0.25f, 0.125f},
    };
    for (auto& c : cases) EXPECT_NEAR(Evaluate(c.e, c.t), c.expected, 1e-4) << EaseName(c.e) << " at " << c.t;
}

TEST(Tween, ReachesTheEndAndCallsCompleteOnce) {
    Harness h({.modules = false});
    float v = 2;
    int done = 0;
    tween::ToFloat([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    // Halfway through a linear run from 2 to 10: 2 + 8 * 0.5 = 6.
    h.Seconds(0.25);
    EXPECT_NEAR(v, 6, 0.2);
    // This goes 0.25 s past the end, so an overshoot or a second completion would show.
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(done, 1);
}

TEST(Tween, DelayAndRelativeReadTheStartWhenTheTweenBegins) {
    Harness h({.modules = false});
    float v = 0;
    tween::ToFloat([&] { return v; }, [&](float x) { v = x; }, 5.f, 0.2f).Delay(0.3f).Relative();
    h.Seconds(0.1);
    v = 100;  // changed during the delay: the tween starts from here
    // 0.25 s in all, still inside the 0.3 s delay: the tween must not have written over the 100.
    h.Seconds(0.15);
    EXPECT_FLOAT_EQ(v, 100);
    // Past the end at 0.5 s. Relative adds the 5 to the start read after the delay, 100 + 5; a
    // start read at creation would give 5.
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(v, 105);
}

TEST(Tween, EndlessYoyoReversesEachLoop) {
    Harness h({.modules = false});
    float v = 0;
    // Each leg takes 0.5 s and the samples are 0.25 s apart, so they fall in the middle and at the
    // end of each leg in turn.
    tween::ToFloat([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5f).SetEase(Ease::Linear).Loops(-1, LoopType::Yoyo);
    std::vector<float> samples;
    for (int i = 0; i < 5; ++i) {
        h.Seconds(0.25);
        samples.push_back(v);
    }
    // up to the middle, at the top, back to the middle, at the bottom, up again
    EXPECT_NEAR(samples[0], 0.5f, 0.05f);
    EXPECT_NEAR(samples[1], 1.0f, 0.05f);
    EXPECT_NEAR(samples[2], 0.5f, 0.05f);
    EXPECT_NEAR(samples[3], 0.0f, 0.05f);
    EXPECT_NEAR(samples[4], 0.5f, 0.05f);
    // With -1 loops the tween has no end, so the manager still holds it after 1.25 s.
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);
}

TEST(Tween, RestartLoopsCountAndEndAtTheEnd) {
    Harness h({.modules = false});
    float v = 0;
    int done = 0;
    tween::ToFloat([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.2f).SetEase(Ease::Linear).Loops(3).OnComplete([&] { ++done; });
    // Two loops of 0.2 s are done and the third is halfway, hence about 0.5; completion waits for
    // the last loop, not each one.
    h.Seconds(0.5);  // inside the third loop
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(v, 0.5f, 0.1f);
    // 0.7 s in all, past the 0.6 s of three loops. The value must rest at 1 and not jump back to 0
    // for a fourth.
    h.Seconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(v, 1);
}

TEST(Tween, KillByTargetLeavesValuesWhereTheyAre) {
    Harness h({.modules = false});
    auto* go = GameObject::Create("t");
    tween::MoveX(go->transform(), 10, 1).SetEase(Ease::Linear);
    tween::Scale(go->transform(), 3, 1).SetEase(Ease::Linear);
    h.Seconds(0.5);
    float x = go->transform()->position().x;
    EXPECT_NEAR(x, 5, 0.2);
    // Kill returns how many tweens it stopped; both the move and the scale have this transform as
    // their target.
    EXPECT_EQ(tween::Kill(go->transform()), 2);
    // Long enough for the move to have reached 10 had it lived on.
    h.Seconds(1);
    EXPECT_FLOAT_EQ(go->transform()->position().x, x);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST(Tween, DiesWithItsTarget) {
    Harness h({.modules = false});
    auto* go = GameObject::Create("t");
    int done = 0;
    tween::MoveY(go->transform(), 10, 1).OnComplete([&] { ++done; });
    h.Frames(2);
    Destroy(go);
    // Twice the tween's length, so a survivor would have completed; dying with the target must not
    // count as completing.
    h.Seconds(2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST(Tween, RotateFullTurnGoesAllTheWayRound) {
    Harness h({.modules = false});
    auto* go = GameObject::Create("spin");
    // A turn of -360 ends at the angle it began with, so taking the shortest way round would not
    // move at all. Halfway must read -180, with the sign kept.
    tween::Rotate(go->transform(), -360, 1).SetEase(Ease::Linear);
    h.Seconds(0.5);
    EXPECT_NEAR(go->transform()->localRotation(), -180, 3);
}

TEST(Tween, ZeroDurationAppliesOnTheNextUpdate) {
    Harness h({.modules = false});
    float v = 0;
    bool done = false;
    tween::ToFloat([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.f).OnComplete([&] { done = true; });
    // One update must both write the end value and complete, though there is no duration to divide
    // the elapsed time by.
    h.Frames(1);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_TRUE(done);
}
