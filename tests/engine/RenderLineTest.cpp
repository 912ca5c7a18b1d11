// Line renderer: gradient along the length, width, joints, dashes, local points and the
// point-count handling the aim line relies on.
#include <gtest/gtest.h>

#include "RenderTestKit.h"

using namespace render_test;

namespace {

TEST(LineRender, AlphaGradientFadesFromStartToEnd) {
    Scene2D s;
    s.Line("Guide", {{-2, 0}, {2, 0}}, 0.3f, Gradient::Fade(Color{1, 0, 0, 1}, 1.f, 0.f));
    Frame f = s.Read();
    int nearStart = s.AtWorld(f, {-1.9f, 0}).r;
    int middle = s.AtWorld(f, {0, 0}).r;
    int nearEnd = s.AtWorld(f, {1.9f, 0}).r;
    EXPECT_GT(nearStart, 235);
    EXPECT_NEAR(middle, 128, 12);
    EXPECT_LT(nearEnd, 20);
    EXPECT_EQ(s.AtWorld(f, {0, 0}).g, 0);
    // Width: 0.3 units across, centred on the points.
    EXPECT_GT(s.AtWorld(f, {-1.5f, 0.12f}).r, 150);
    EXPECT_EQ(s.AtWorld(f, {-1.5f, 0.2f}).r, 0);
    EXPECT_EQ(s.AtWorld(f, {-2.1f, 0}).r, 0) << "nothing before the first point";
}

TEST(LineRender, ColourKeysAndKeyTimesShapeTheRamp) {
    Scene2D s;
    Gradient g = Gradient::Between(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    g.colorKeys[0].time = 0.5f;  // red holds over the first half
    s.Line("Ramp", {{-2, 0}, {2, 0}}, 0.3f, g);
    Frame f = s.Read();
    EXPECT_GT(s.AtWorld(f, {-1.f, 0}).r, 245);
    Rgba late = s.AtWorld(f, {1.f, 0});  // three quarters along: halfway from red to blue
    EXPECT_NEAR(late.r, 128, 12);
    EXPECT_NEAR(late.b, 128, 12);
    EXPECT_GT(s.AtWorld(f, {1.95f, 0}).b, 240);
}

TEST(GradientEvaluate, KeysAndClampingTable) {
    Gradient g;
    g.colorKeys = {GradientColorKey{Color{0, 0, 0}, 0.25f}, GradientColorKey{Color{1, 1, 1}, 0.75f}};
    g.alphaKeys = {GradientAlphaKey{0.8f, 1.f}, GradientAlphaKey{0.f, 0.f}};  // given end-first
    struct Row { float t, grey, alpha; };
    for (Row r : {Row{-1, 0, 0}, Row{0, 0, 0}, Row{0.25f, 0, 0.2f}, Row{0.5f, 0.5f, 0.4f}, Row{0.75f, 1, 0.6f},
                  Row{1, 1, 0.8f}, Row{2, 1, 0.8f}}) {
        Color c = g.Evaluate(r.t);
        EXPECT_NEAR(c.r, r.grey, 1e-5) << "t=" << r.t;
        EXPECT_NEAR(c.a, r.alpha, 1e-5) << "t=" << r.t;
    }
}

TEST(LineRender, ParameterFollowsLengthAcrossJointsAndDuplicatePoints) {
    Scene2D s;
    // Up 2, then right 2: the corner is halfway along. Duplicated end points (as the aim
    // line uses for a straight shot) add no length.
    LineRenderer* l = s.Line("Corner", {{0, -2}, {0, 0}, {2, 0}, {2, 0}, {2, 0}}, 0.3f,
                             Gradient::Fade(Color{1, 1, 1, 1}, 1.f, 0.f));
    EXPECT_NEAR(l->Length(), 4.f, 1e-5);
    Frame f = s.Read();
    EXPECT_NEAR(s.AtWorld(f, {0, 0}).r, 128, 16) << "the joint is drawn, at mid alpha";
    EXPECT_NEAR(s.AtWorld(f, {-0.12f, 0.12f}).r, 128, 20) << "the mitred outer corner is filled";
    EXPECT_NEAR(s.AtWorld(f, {1.f, 0}).r, 64, 14);
}

TEST(LineRender, DashesLeaveGaps) {
    Scene2D s;
    LineRenderer* l = s.Line("Dashed", {{-2, 0}, {2, 0}}, 0.2f, Gradient::Fade(Color{1, 1, 1, 1}, 1.f, 1.f));
    l->dashLength = 0.3f;
    l->gapLength = 0.2f;
    Frame f = s.Read();
    // Dashes cover [0, 0.3], [0.5, 0.8], ... from the start at x = -2.
    EXPECT_GT(s.AtWorld(f, {-2.f + 0.15f, 0}).r, 240);
    EXPECT_EQ(s.AtWorld(f, {-2.f + 0.4f, 0}).r, 0);
    EXPECT_GT(s.AtWorld(f, {-2.f + 0.65f, 0}).r, 240);
    EXPECT_EQ(s.AtWorld(f, {-2.f + 0.9f, 0}).r, 0);
}

TEST(LineRender, LocalPointsFollowTheTransformAndDisabledLinesVanish) {
    Scene2D s;
    LineRenderer* l = s.Line("Local", {{0, 0}, {0, 1}}, 0.2f, Gradient::Fade(Color{1, 1, 1, 1}, 1.f, 1.f));
    l->useWorldSpace = false;
    l->transform()->SetPosition({1, 1});
    l->transform()->SetLocalRotation(-90.f);  // local up becomes world right
    Frame f = s.Read();
    EXPECT_GT(s.AtWorld(f, {1.5f, 1.f}).r, 240);
    EXPECT_EQ(s.AtWorld(f, {1.f, 1.5f}).r, 0);

    l->SetEnabled(false);
    EXPECT_EQ(s.AtWorld(s.Read(), {1.5f, 1.f}).r, 0);
}

TEST(LineRender, PointCountsGrowWithZerosAndIgnoreOutOfRange) {
    Scene2D s;
    LineRenderer* l = s.Line("Counts", {{1, 1}, {2, 2}}, 0.1f, {});
    l->SetPositionCount(4);
    EXPECT_EQ(l->positionCount(), 4);
    EXPECT_EQ(l->GetPosition(1), (Vec3{2, 2}));
    EXPECT_EQ(l->GetPosition(3), (Vec3{}));
    l->SetPosition(7, {9, 9});
    EXPECT_EQ(l->GetPosition(7), (Vec3{}));
    l->SetPositionCount(0);
    EXPECT_EQ(l->positionCount(), 0);
    s.Read();  // nothing to draw is not an error
}

}  // namespace
