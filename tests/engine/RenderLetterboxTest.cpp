// Letterboxing: the drawn area keeps its shape within the limits, centred, and the world,
// the canvases and the pointer all live inside it.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

using namespace render_test;

TEST(RenderLetterbox, TheDrawnAreaKeepsItsShapeCentredInTheWindow) {
    struct Case {
        int w, h;
        float minA, maxA;
        PixelBox box;
    };
    const Case cases[] = {
        {540, 960, 0.4615f, 0.5625f, {0, 0, 540, 960}},    // exactly the widest shape
        {1280, 720, 0.4615f, 0.5625f, {437, 0, 405, 720}},  // landscape: bars left and right
        {400, 1000, 0.4615f, 0.5625f, {0, 66, 400, 867}},   // narrow: bars above and below
        {1080, 2340, 0.4615f, 0.5625f, {0, 0, 1080, 2340}},
        {1000, 1000, 0, 0.5625f, {218, 0, 563, 1000}},
        {300, 1000, 0.4615f, 0, {0, 175, 300, 650}},
        {1280, 720, 0, 0, {0, 0, 1280, 720}},  // no limits: the whole window
        {0, 0, 0.4615f, 0.5625f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(RenderModule::Letterbox(c.w, c.h, c.minA, c.maxA), c.box);
    }
}

TEST(RenderLetterbox, WorldAndCanvasDrawInsideTheBarsAndThePointerCountsFromTheArea) {
    Scene2D s(1280, 720, 5.f);
    RenderModule* rm = RenderModule::Instance();
    rm->letterbox = Color::RGB(0x102030);
    rm->SetAspectLimits(0.4615f, 0.5625f);
    s.cam->background = Color::RGB(0x404040);
    s.Square("Centre", {0, 0}, 0.5f, Color::RGB(0xff0000));
    s.harness().Frames(1);
    EXPECT_EQ(rm->width(), 405);
    EXPECT_EQ(rm->height(), 720);
    EXPECT_NEAR(Canvas::ScreenSize().x, 405, 0.5f);
    Frame f;
    ASSERT_TRUE(rm->ReadPixels(f.px, f.w, f.h, true));
    ASSERT_EQ(f.w, 1280);
    EXPECT_EQ(Diff(f.At(10, 360), {0x10, 0x20, 0x30, 255}), 0) << "left bar";
    EXPECT_EQ(Diff(f.At(1270, 10), {0x10, 0x20, 0x30, 255}), 0) << "right bar";
    EXPECT_LE(Diff(f.At(437 + 5, 5), {0x40, 0x40, 0x40, 255}), 1) << "the area's own background";
    EXPECT_LE(Diff(f.At(640, 360), {0xff, 0, 0, 255}), 1) << "the world's origin in the area's middle";
    // Camera conversions and the plain read-back speak the area's pixels.
    Frame area = s.Read();
    EXPECT_EQ(area.w, 405);
    EXPECT_LE(Diff(area.At(s.cam->WorldToScreen({0, 0, 0})), {0xff, 0, 0, 255}), 1);
    EXPECT_NEAR(s.cam->WorldToScreen({0, 0, 0}).x, 202.5f, 0.01f);
}

// Without a bar colour the bars continue the camera's background: a gradient holds its
// top colour above the area and its bottom colour below, and side bars carry each row's
// colour out to the window's edges, so no band stands out.
TEST(RenderLetterbox, BarsContinueTheBackgroundWhenNoBarColourIsSet) {
    const Color top = Color::RGB(0x241c3a), bottom = Color::RGB(0x2f2550);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{400, 1000}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Scene2D s(c.w, c.h, 5.f);
        RenderModule* rm = RenderModule::Instance();
        rm->letterbox.reset();
        rm->SetAspectLimits(0.4615f, 0.5625f);
        s.cam->background = top;
        s.cam->backgroundBottom = bottom;
        s.harness().Frames(1);
        Frame f;
        ASSERT_TRUE(rm->ReadPixels(f.px, f.w, f.h, true));
        const PixelBox a = rm->content();
        if (a.y > 0) {
            EXPECT_LE(Diff(f.At(c.w / 2, 1), ToRgba(top)), 1) << "top bar";
            EXPECT_LE(Diff(f.At(c.w / 2, c.h - 2), ToRgba(bottom)), 1) << "bottom bar";
        }
        if (a.x > 0) {
            for (int y : {2, c.h / 2, c.h - 3}) {
                EXPECT_LE(Diff(f.At(3, y), f.At(a.x + 3, y)), 1) << "left bar, row " << y;
                EXPECT_LE(Diff(f.At(c.w - 3, y), f.At(a.x + a.w - 3, y)), 1) << "right bar, row " << y;
            }
        }
        EXPECT_GT(Diff(f.At(c.w / 2, 1), f.At(c.w / 2, c.h - 2)), 4) << "still a gradient";
    }
}
