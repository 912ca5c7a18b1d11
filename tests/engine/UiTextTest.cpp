// Labels: laid out once per change in glyphs of the shared text cache (never per frame),
// drawn at the canvas's real pixel size, placed by their alignment, wrapped to their box.
#include <gtest/gtest.h>

#include <cmath>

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
// The drawn glyphs gathered into lines (copies whose middles lie within half a line of
// each other), each line's box the union of its glyphs' boxes.
std::vector<SDL_FRect> LineBoxes(const std::vector<UiDrawCommand>& copies, float lineHeight) {
    std::vector<SDL_FRect> lines;
    std::vector<float> middles;
    for (const UiDrawCommand& c : copies) {
        const float mid = c.dst.y + c.dst.h * 0.5f;
        size_t i = 0;
        while (i < lines.size() && std::fabs(middles[i] - mid) > lineHeight * 0.5f) ++i;
        if (i == lines.size()) {
            lines.push_back(c.dst);
            middles.push_back(mid);
            continue;
        }
        SDL_FRect& b = lines[i];
        const float x1 = std::max(b.x + b.w, c.dst.x + c.dst.w), y1 = std::max(b.y + b.h, c.dst.y + c.dst.h);
        b.x = std::min(b.x, c.dst.x);
        b.y = std::min(b.y, c.dst.y);
        b.w = x1 - b.x;
        b.h = y1 - b.y;
    }
    return lines;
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
    EXPECT_GT(first, 0);
    EXPECT_EQ(t->layoutCount(), 1);

    // A hundred frames of moving, fading, recolouring and turning cost no new glyphs.
    tween::Fade(t, 0.2f, 1.f);
    tween::Rotate(t->transform(), 30, 1.f);
    tween::AnchorPosY(t->rect(), 200, 1.f);
    for (int i = 0; i < 100; ++i) {
        t->color.r = i / 100.f;
        h.Frames(1);
    }
    EXPECT_EQ(cache.renderedCount() - before, first);
    EXPECT_EQ(t->layoutCount(), 1);

    t->SetText("Scores 1,235 <color=#ffd34d>+200</color>");
    h.Frames(3);
    EXPECT_EQ(cache.renderedCount() - before, first + 1) << "only the new letter is drawn: the digits came together";
    EXPECT_EQ(t->layoutCount(), 2);
    t->SetFontSize(36);
    h.Frames(1);
    EXPECT_GT(cache.renderedCount() - before, first + 1) << "a new size draws its glyphs";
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
        ASSERT_EQ(copies.size(), 6u) << "a glyph a letter";
        int px = static_cast<int>(std::lround(28 * w / 720.f));
        int tw = 0, th = 0;
        TextCache::Shared().Measure(TextCache::DefaultFont(false), px, "Volley", tw, th);
        // One atlas pixel per screen pixel, on whole pixels: crisp.
        for (const UiDrawCommand& c : copies) {
            ASSERT_TRUE(c.hasSrc);
            EXPECT_FLOAT_EQ(c.dst.w, static_cast<float>(c.src.w)) << w;
            EXPECT_FLOAT_EQ(c.dst.h, static_cast<float>(c.src.h)) << w;
            EXPECT_FLOAT_EQ(c.dst.x, std::round(c.dst.x));
            EXPECT_FLOAT_EQ(c.dst.y, std::round(c.dst.y));
        }
        const SDL_FRect line = LineBoxes(copies, static_cast<float>(th))[0];
        EXPECT_NEAR(line.w, tw, 3) << w;
        // Centred in its box.
        EXPECT_NEAR(line.x + line.w * 0.5f, w * 0.5f, 1.5f);
        EXPECT_NEAR(line.y + line.h * 0.5f, w * 16 / 9 * 0.5f, th * 0.2f);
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
    const float lineH = 28 * box.w / 400;
    for (const A& a : aligns) {
        t->alignment = a.align;
        h.Frames(1);
        // The laid box stands by the alignment, and the drawn glyphs lie in it.
        const UiBounds d = t->DrawnBounds();
        float x = a.col == 0 ? d.x - box.x : a.col == 1 ? d.x + d.w * 0.5f - box.center().x : d.x + d.w - box.xMax();
        float y = a.row == 0 ? d.y - box.y : a.row == 1 ? d.y + d.h * 0.5f - box.center().y : d.y + d.h - box.yMax();
        EXPECT_NEAR(x, 0, 1.0f) << static_cast<int>(a.align);
        EXPECT_NEAR(y, 0, 1.0f) << static_cast<int>(a.align);
        auto lines = LineBoxes(Copies(h), lineH);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GE(lines[0].x, d.x - 1);
        EXPECT_LE(lines[0].x + lines[0].w, d.x + d.w + 1);
        EXPECT_GE(lines[0].y, d.y - 1);
        EXPECT_LE(lines[0].y + lines[0].h, d.y + d.h + 1);
    }

    // Two lines from '\n', the second below the first.
    t->alignment = Text::Align::UpperLeft;
    t->SetText("one\ntwo");
    h.Frames(1);
    auto lines = LineBoxes(Copies(h), lineH);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[1].y, lines[0].y + lineH * 0.5f);
    EXPECT_NEAR(lines[1].x, lines[0].x, 3.f);

    // Words wrap to the box; a narrow box makes more lines; nothing is lost.
    t->SetText("the quick brown fox jumps over the lazy dog");
    h.Frames(1);
    size_t wide = LineBoxes(Copies(h), lineH).size();
    EXPECT_EQ(Copies(h).size(), 35u) << "every letter drawn";
    t->rect()->sizeDelta = {150, 400};
    h.Frames(1);
    auto narrow = LineBoxes(Copies(h), lineH);
    EXPECT_GT(narrow.size(), wide);
    EXPECT_EQ(Copies(h).size(), 35u);
    for (auto& l : narrow) EXPECT_LE(l.w, 150 * 0.75f + 1) << "each line fits";
    t->SetWrap(false);
    h.Frames(1);
    EXPECT_EQ(LineBoxes(Copies(h), lineH).size(), 1u);
    EXPECT_GT(t->PreferredSize().x, 150);
}
