// Labels: drawn once per change through the shared text cache (never per frame), at the
// canvas's real pixel size, placed by their alignment, wrapped to their box.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using engine::testing::Harness;

namespace {
Text* Label(UiRect* parent, const std::string& name, const std::string& s, Vec2 size = {400, 100}) {
    UiRect* r = UiRect::Create(name, parent);
    r->sizeDelta = size;
    Text* t = r->gameObject()->Add<Text>();
    t->SetText(s);
    t->SetFontSize(28);
    return t;
}

std::vector<UiDrawCommand> Copies(Harness& h) {
    std::vector<UiDrawCommand> out;
    for (auto& c : h.app().GetModule<UiModule>()->lastDrawList().commands())
        if (c.kind == UiDrawCommand::Kind::Copy && c.texture) out.push_back(c);
    return out;
}
}  // namespace

TEST(UiText, IsRasterisedOncePerChangeNotPerFrame) {
    Harness h;
    h.app().config().renderAll = true;
    auto stage = uitest::MakeStage();
    Text* t = Label(stage.root, "Score", "Score 1,234 <color=#ffd34d>+200</color>");
    TextCache& cache = TextCache::Shared();
    long long before = cache.renderedCount();
    h.Frames(1);
    long long first = cache.renderedCount() - before;
    EXPECT_EQ(first, 2) << "two runs: the plain part and the coloured one";
    EXPECT_EQ(t->layoutCount(), 1);

    // A hundred frames of moving, fading, recolouring and turning cost no new pictures.
    tween::Fade(t, 0.2f, 1.f);
    tween::Rotate(t->transform(), 30, 1.f);
    tween::AnchorPosY(t->rect(), 200, 1.f);
    for (int i = 0; i < 100; ++i) {
        t->color.r = i / 100.f;
        h.Frames(1);
    }
    EXPECT_EQ(cache.renderedCount() - before, first);
    EXPECT_EQ(t->layoutCount(), 1);

    t->SetText("Score 1,235 <color=#ffd34d>+200</color>");
    h.Frames(3);
    EXPECT_EQ(cache.renderedCount() - before, first + 1) << "only the changed run is drawn again";
    t->SetFontSize(36);
    h.Frames(1);
    EXPECT_EQ(cache.renderedCount() - before, first + 3);
    EXPECT_EQ(t->layoutCount(), 3);
}

TEST(UiText, IsDrawnAtTheCanvasPixelSizeOnWholePixels) {
    for (int w : {540, 1080}) {
        Harness h({.windowW = w, .windowH = w * 16 / 9});
        h.app().config().renderAll = true;
        auto stage = uitest::MakeStage();
        Label(stage.root, "Title", "Volley");
        h.Frames(1);
        auto copies = Copies(h);
        ASSERT_EQ(copies.size(), 1u);
        const UiDrawCommand& c = copies[0];
        int px = static_cast<int>(std::lround(28 * w / 720.f));
        int tw = 0, th = 0;
        TextCache::Shared().Measure(TextCache::DefaultFont(false), px, "Volley", tw, th);
        // One texture pixel per screen pixel, on whole pixels: crisp.
        EXPECT_FLOAT_EQ(c.dst.w, static_cast<float>(c.texture->width())) << w;
        EXPECT_FLOAT_EQ(c.dst.h, static_cast<float>(c.texture->height())) << w;
        EXPECT_EQ(c.texture->width(), tw) << w;
        EXPECT_FLOAT_EQ(c.dst.x, std::round(c.dst.x));
        EXPECT_FLOAT_EQ(c.dst.y, std::round(c.dst.y));
        // Centred in its box.
        float cx = c.dst.x + c.dst.w * 0.5f, cy = c.dst.y + c.dst.h * 0.5f;
        EXPECT_NEAR(cx, w * 0.5f, 1.0f);
        EXPECT_NEAR(cy, w * 16 / 9 * 0.5f, 1.0f);
    }
}

TEST(UiText, AlignmentLinesAndWrapping) {
    Harness h;
    h.app().config().renderAll = true;
    auto stage = uitest::MakeStage();
    Text* t = Label(stage.root, "Body", "left", {400, 200});
    struct A {
        Text::Align align;
        int col, row;  // 0 left/top, 1 centre, 2 right/bottom
    } aligns[] = {{Text::Align::UpperLeft, 0, 0},   {Text::Align::MiddleCenter, 1, 1}, {Text::Align::LowerRight, 2, 2},
                  {Text::Align::UpperRight, 2, 0}, {Text::Align::LowerLeft, 0, 2}};
    UiBounds box = t->rect()->ScreenBounds();
    for (const A& a : aligns) {
        t->alignment = a.align;
        h.Frames(1);
        auto copies = Copies(h);
        ASSERT_EQ(copies.size(), 1u);
        const SDL_FRect& d = copies[0].dst;
        float x = a.col == 0 ? d.x - box.x : a.col == 1 ? d.x + d.w * 0.5f - box.center().x : d.x + d.w - box.xMax();
        float y = a.row == 0 ? d.y - box.y : a.row == 1 ? d.y + d.h * 0.5f - box.center().y : d.y + d.h - box.yMax();
        EXPECT_NEAR(x, 0, 1.0f) << static_cast<int>(a.align);
        EXPECT_NEAR(y, 0, 1.0f) << static_cast<int>(a.align);
    }

    // Two lines from '\n': two pieces, the second below the first.
    t->alignment = Text::Align::UpperLeft;
    t->SetText("one\ntwo");
    h.Frames(1);
    auto copies = Copies(h);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_GT(copies[1].dst.y, copies[0].dst.y + copies[0].dst.h * 0.8f);
    EXPECT_NEAR(copies[1].dst.x, copies[0].dst.x, 0.5f);

    // Words wrap to the box; a narrow box makes more lines; nothing is lost.
    t->SetText("the quick brown fox jumps over the lazy dog");
    h.Frames(1);
    size_t wide = Copies(h).size();
    t->rect()->sizeDelta = {150, 400};
    h.Frames(1);
    auto narrow = Copies(h);
    EXPECT_GT(narrow.size(), wide);
    for (auto& c : narrow) EXPECT_LE(c.dst.w, 150 * 0.75f + 1) << "each line fits";
    t->SetWrap(false);
    h.Frames(1);
    EXPECT_EQ(Copies(h).size(), 1u);
    EXPECT_GT(t->PreferredSize().x, 150);
}
