// Fades and tints of world renderers: they animate, they are killed by their renderer
// (not by its transform), and they die with it.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"

using namespace render_test;

namespace {

TEST(RenderTweens, FadeRunsOverItsDurationAndKillByRendererStopsOnlyIt) {
    Scene2D s;
    SpriteRenderer* sr = s.Square("Brick", {0, 0}, 1.f, Color{1, 1, 1, 0});
    tween::Fade(sr, 1.f, 0.2f).SetEase(Ease::Linear);
    tween::LocalMoveY(sr->transform(), -0.3f, 0.2f).SetEase(Ease::Linear);
    s.harness().Seconds(0.1);
    // Half of a linear 0.2 s fade gives alpha 0.5. One frame adds about 0.083, so the tolerance is
    // less than a single frame.
    EXPECT_NEAR(sr->color.a, 0.5f, 0.06f);
    // Two tweens are running, but Kill reports 1: the move belongs to the transform and goes on to
    // its end.
    EXPECT_EQ(tween::Kill(sr), 1);
    float frozen = sr->color.a;
    s.harness().Seconds(0.2);
    EXPECT_FLOAT_EQ(sr->color.a, frozen) << "the fade stopped where it was";
    EXPECT_NEAR(sr->transform()->localPosition().y, -0.3f, 1e-4) << "the move was not the renderer's";
}

TEST(RenderTweens, TintAndTextFadeReachTheirEnds) {
    Scene2D s;
    SpriteRenderer* sr = s.Square("Brick", {0, 0}, 1.f, Color{1, 0, 0, 1});
    GameObject* go = GameObject::Create("Number");
    auto* text = go->Add<WorldText>("12", 0.5f, Color{1, 1, 1, 1});
    tween::Tint(sr, Color{0, 0, 1, 0.5f}, 0.2f).SetEase(Ease::OutCubic);
    tween::Fade(text, 0.f, 0.2f);
    s.harness().Seconds(0.1);
    // OutCubic at half time is 1 - 0.5^3 = 0.875, so blue is already past the middle but not yet
    // at its end.
    EXPECT_GT(sr->color.b, 0.5f);
    EXPECT_LT(sr->color.b, 1.f);
    s.harness().Seconds(0.15);
    // After 0.25 s both tweens are over, and they must have landed on their end values exactly,
    // not on the last step before them.
    EXPECT_EQ(sr->color, (Color{0, 0, 1, 0.5f}));
    EXPECT_FLOAT_EQ(text->color.a, 0.f);
}

TEST(RenderTweens, AFadeDiesWithItsRenderer) {
    Scene2D s;
    SpriteRenderer* sr = s.Square("Doomed", {0, 0}, 1.f, Color{1, 1, 1, 1});
    tween::Fade(sr, 0.f, 1.f);
    EXPECT_EQ(TweenManager::Instance().CountFor(sr), 1);
    Destroy(sr->gameObject());
    // The fade lasts 1 s, so without the renderer's destruction it would still be active after
    // this half second.
    s.harness().Seconds(0.5);  // the tween must not touch the freed renderer
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

}  // namespace
