// What the canvases draw: group alpha multiplying down the tree, images simple, sliced and
// filled (horizontal and radial), native sizes, masks, and real pixels on the screen.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiStyle.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Builds the draw list straight from the live UI, without running a frame, so a test can change a
// component and see the effect in its next call.
UiDrawList Draw() {
    UiDrawList list;
    UiModule::BuildDrawList(list);
    return list;
}

// Reads one pixel of the drawn frame.
SDL_Color PixelAt(int x, int y) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Fills in the pixels and the frame's size. Rows run from the top down with four bytes a
    // pixel, so in a frame 720 wide (560, 340) starts at byte (340 * 720 + 560) * 4 = 981440. The
    // point must lie inside the frame.
    RenderModule::Instance()->ReadPixels(px, w, h);
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}
}  // namespace

TEST(UiDraw, CanvasGroupAlphaMultipliesDownTheTree) {
    Harness h;
    auto stage = uitest::MakeStage();
    UiRect* outer = UiRect::Create("Outer", stage.root);
    CanvasGroup* g1 = outer->gameObject()->Add<CanvasGroup>();
    UiRect* inner = UiRect::Create("Inner", outer);
    CanvasGroup* g2 = inner->gameObject()->Add<CanvasGroup>();
    Image* img = uitest::Box(inner, "Img", {100, 100});
    img->color = {1, 1, 1, 0.8f};
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    struct Case {
        float outer, inner, own;
        bool innerIgnoresParents;
        float group;  // the combined group alpha at the image
    } cases[] = {{0.5f, 0.5f, 0.8f, false, 0.25f}, {1, 0.5f, 1, false, 0.5f}, {0.5f, 0.5f, 1, true, 0.5f},
                 {0.25f, 1, 1, false, 0.25f},      {0, 1, 1, true, 1},          {0, 1, 1, false, 0}};
    // A group that ignores its parents starts afresh: with the outer at 0 and the inner at 1 the
    // image still draws in full, while without the flag the same alphas draw nothing.
    for (const Case& c : cases) {
        g1->alpha = c.outer;
        g2->alpha = c.inner;
        g2->ignoreParentGroups = c.innerIgnoresParents;
        img->color.a = c.own;
        // The groups' product alone, without the image's own alpha: 0.25 in the first case, though
        // the image is drawn at 0.2.
        EXPECT_NEAR(CanvasGroup::AlphaAt(img->gameObject()), c.group, 1e-6);
        auto list = Draw();
        // At zero there must be no command at all, not a transparent one; the continue also keeps
        // the checks below from indexing an empty list.
        if (c.group * c.own == 0) {
            EXPECT_TRUE(list.commands().empty()) << "nothing is drawn at zero alpha";
            continue;
        }
        ASSERT_EQ(list.commands().size(), 1u);
        // Drawn alpha runs from 0 to 255, so the first case gives 0.5 * 0.5 * 0.8 * 255 = 51. The
        // tolerance of 1 leaves room for rounding to a whole number.
        EXPECT_NEAR(list.commands()[0].color.a, c.group * c.own * 255, 1.0) << c.outer << " " << c.inner;
    }
    // A fade tween on the group reaches the drawn alpha.
    g1->alpha = 1;
    g2->alpha = 1;
    img->color.a = 1;
    g2->ignoreParentGroups = false;
    tween::Fade(g1, 0, 0.2f).SetEase(Ease::Linear);
    // Half of the 0.2 s fade from 1 to 0, so alpha 0.5, or 127.5 of 255.
    h.Seconds(0.1);
    EXPECT_NEAR(Draw().commands()[0].color.a, 127.5, 2.0);
}

TEST(UiDraw, FilledImagesCutTheirBox) {
    Harness h({.windowW = 720, .windowH = 1280});  // one pixel per unit
    auto stage = uitest::MakeStage();
    Image* bar = uitest::Box(stage.root, "Bar", {200, 40});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The bar is centred at x 360 and spans 260 to 460, so a quarter is 50 wide: it starts at 260
    // from the left, and at 460 - 50 = 410 once the origin is the right.
    bar->SetFillAmount(0.25f);
    auto list = Draw();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_FLOAT_EQ(list.commands()[0].dst.x, 260);
    EXPECT_FLOAT_EQ(list.commands()[0].dst.w, 50);
    bar->fillOrigin = Image::FillOrigin::Right;
    list = Draw();
    EXPECT_FLOAT_EQ(list.commands()[0].dst.x, 410);

    // Radial from the top, clockwise: a quarter is the top-right quadrant.
    Image* dial = uitest::Box(stage.root, "Dial", {100, 100});
    // With the bar hidden the dial is the only thing drawn, so the command and vertex indices
    // below are its own.
    bar->gameObject()->SetActive(false);
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = Image::FillOrigin::Top;
    dial->SetFillAmount(0.25f);
    list = Draw();
    ASSERT_EQ(list.commands().size(), 1u);
    ASSERT_EQ(list.commands()[0].kind, UiDrawCommand::Kind::Geometry);
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 4u) << "centre, top middle, top-right corner, right middle";
    auto at = [&](size_t i, float x, float y) {
        EXPECT_NEAR(v[i].position.x, x, 1e-3) << i;
        EXPECT_NEAR(v[i].position.y, y, 1e-3) << i;
    };
    // The dial's box runs from 310 to 410 across and 590 to 690 down. Screen y grows downwards, so
    // the top edge is 590; the points go from the centre round the edge in fill order.
    at(0, 360, 640);
    at(1, 360, 590);
    at(2, 410, 590);
    at(3, 410, 640);
    dial->fillClockwise = false;
    list = Draw();
    EXPECT_NEAR(list.vertices()[3].position.x, 310, 1e-3) << "anticlockwise ends on the left";
    dial->SetFillAmount(1);
    list = Draw();
    // The centre, the top middle, the four corners and the top middle once more to close the turn.
    // Those six edge points make five triangles, hence 15 indices.
    EXPECT_EQ(list.vertices().size(), 7u) << "a whole turn passes all four corners";
    EXPECT_EQ(list.indices().size(), 15u);
    // An empty dial must give no command, not a geometry command without triangles.
    dial->SetFillAmount(0);
    EXPECT_TRUE(Draw().commands().empty());
}

TEST(UiDraw, SpritesNativeSizeSlicingAndAspect) {
    // A window 1.5 times the 720 by 1280 layout, so units and pixels differ and a mix-up between
    // them shows.
    Harness h({.windowW = 1080, .windowH = 1920});
    auto stage = uitest::MakeStage();
    Image* icon = uitest::Box(stage.root, "Icon", {10, 10});
    icon->sprite = UiArt::Icon(IconKind::Star, 64);
    // The 64-unit star is made 96 pixels wide, 64 * 1.5; the native size divides the scale out
    // again, back to 64 units.
    icon->SetNativeSize();
    EXPECT_NEAR(icon->rect()->size().x, 64, 0.5f) << "UI art is drawn at the canvas scale, native size in units";
    EXPECT_EQ(icon->sprite->rect().w, 96);

    // The box is twice as wide as it is high. The square star must fit the shorter side, so it is
    // drawn 100 units square and not stretched to 200.
    icon->rect()->sizeDelta = {200, 100};
    icon->preserveAspect = true;
    auto list = Draw();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_NEAR(list.commands()[0].dst.w, 150, 0.01f) << "100 units square, 1.5 px each";
    EXPECT_NEAR(list.commands()[0].dst.h, 150, 0.01f);

    Image* panel = uitest::Box(stage.root, "Panel", {600, 400});
    icon->gameObject()->SetActive(false);
    UiArt::MakeRounded(panel, UiStyle::panel, 24, false);
    list = Draw();
    EXPECT_EQ(list.commands().size(), 9u) << "nine slices";
    float w = 0;
    // The first three commands are one row of slices: left, middle and right. Together they must
    // span 600 units * 1.5 = 900 pixels, with no gap or overlap in the sum.
    for (int i = 0; i < 3; ++i) w += list.commands()[static_cast<size_t>(i)].dst.w;
    EXPECT_NEAR(w, 900, 0.01f) << "the bottom row spans the box";
    // The two corners keep the same width; only the middle slice stretches.
    EXPECT_NEAR(list.commands()[0].dst.w, list.commands()[2].dst.w, 0.01f);
}

TEST(UiDraw, MasksClipDrawingAndThePointer) {
    Harness h;
    auto stage = uitest::MakeStage();
    UiRect* view = UiRect::Create("View", stage.root);
    view->sizeDelta = {200, 200};
    view->gameObject()->Add<RectMask>();
    std::vector<std::string> log;
    uitest::Box(view, "Inside", {100, 100})->gameObject()->Add<uitest::Recorder>(&log);
    // Its centre is 300 to the right, so it covers 250 to 350 from the middle of the view, wholly
    // beyond the mask's edge at 100. Both recorders share one log, so a press that got past the
    // mask would show up there.
    uitest::Box(view, "Outside", {100, 100}, {300, 0})->gameObject()->Add<uitest::Recorder>(&log);
    auto list = Draw();
    // At least clip on, one image and clip off. The count is a lower bound, so it does not matter
    // whether the clipped image still gets a command.
    ASSERT_GE(list.commands().size(), 3u);
    EXPECT_EQ(list.commands().front().kind, UiDrawCommand::Kind::ClipOn);
    EXPECT_EQ(list.commands().back().kind, UiDrawCommand::Kind::ClipOff);
    // Pressed first, so anything it let through would stand ahead of the events from Inside.
    h.Click("Outside");
    h.Click("Inside");
    EXPECT_EQ(log, (std::vector<std::string>{"down:Inside", "up:Inside", "click:Inside"}));
}

TEST(UiDraw, PixelsShowColoursAlphaAndRadialFills) {
    Harness h({.windowW = 720, .windowH = 1280});
    auto stage = uitest::MakeStage();
    Image* red = uitest::Box(stage.root, "Red", {200, 200}, {-200, 300});
    red->color = {1, 0, 0, 1};
    Image* half = uitest::Box(stage.root, "Half", {200, 200}, {200, 300});
    half->color = {1, 1, 1, 1};
    half->gameObject()->Add<CanvasGroup>()->alpha = 0.5f;
    Image* dial = uitest::Box(stage.root, "Dial", {200, 200}, {0, -200});
    dial->sprite = UiArt::Circle(200);
    dial->color = {0, 1, 0, 1};
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = Image::FillOrigin::Top;
    dial->SetFillAmount(0.25f);
    // PixelAt reads the frame as rendered, so unlike Draw() it needs a frame to run after the UI
    // is set up.
    h.Frames(1);

    // Box offsets go up from the centre while pixels go down: (-200, 300) lands at (360 - 200, 640
    // - 300) = (160, 340), the middle of the red box.
    SDL_Color r = PixelAt(160, 340);
    EXPECT_GT(r.r, 250);
    EXPECT_LT(r.g, 5);
    // White at half over the violet background.
    SDL_Color w = PixelAt(560, 340);
    // Half white and half background: (255 + 36) / 2 = 145 in red and (255 + 58) / 2 = 156 in
    // blue.
    EXPECT_NEAR(w.r, (255 + 0x24) / 2, 3);
    EXPECT_NEAR(w.b, (255 + 0x3a) / 2, 3);
    // The quarter dial: green in its top-right quadrant, background elsewhere.
    SDL_Color in = PixelAt(360 + 40, 840 - 40);
    // The dial's centre is at (360, 840). The samples lie 40 off it both ways, about 57 away and
    // well inside the radius of 100, so a missing green comes from the fill's cut and not from the
    // circle's edge.
    SDL_Color out = PixelAt(360 - 40, 840 - 40);
    SDL_Color below = PixelAt(360 + 40, 840 + 40);
    EXPECT_GT(in.g, 200);
    EXPECT_LT(out.g, 100);
    EXPECT_LT(below.g, 100);
}
