// World text and the text cache: text shows where it is placed, an unchanged text is
// rendered once however many frames draw it, and the cache evicts only unused entries.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/render/TextCache.h"
#include "engine/render/WorldText.h"
#include "tests/engine/TextTestKit.h"
#include "engine/tween/TransformTweens.h"

using namespace render_test;

namespace {

// Bounding box (in world units) of the bright pixels in a region around a point.
struct Ink {
    // With no bright pixels the limits keep these inverted extremes, so minX and maxX mean
    // something only when count is above zero.
    int count = 0;
    float minX = 1e9f, maxX = -1e9f;
};
// World y points up and screen y points down, so the top left corner comes from centre.y + halfH.
// Only red above 200 counts, which leaves out the faint edge pixels; points outside the frame read
// as -1 and are skipped too.
Ink InkAround(Scene2D& s, const Frame& f, Vec2 centre, float halfW, float halfH) {
    Ink ink;
    Vec2 a = s.cam->WorldToScreen(Vec3{centre.x - halfW, centre.y + halfH});
    Vec2 b = s.cam->WorldToScreen(Vec3{centre.x + halfW, centre.y - halfH});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
            if (f.At(x, y).r > 200) {
                ++ink.count;
                // Half a pixel is added to measure from the pixel's centre instead of its corner.
                float wx = s.cam->ScreenToWorld({x + 0.5f, y + 0.5f}).x;
                ink.minX = std::min(ink.minX, wx);
                ink.maxX = std::max(ink.maxX, wx);
            }
    return ink;
}

// The size is the em height in world units before the transform's scale. The name includes the
// text only to tell the objects apart.
WorldText* MakeText(const std::string& text, Vec2 at, float size) {
    GameObject* go = GameObject::Create("Text " + text);
    go->transform()->SetPosition(at);
    auto* t = go->Add<WorldText>(text, size, Color{1, 1, 1, 1});
    t->bold = true;
    return t;
}

TEST(WorldTextRender, TextInksAroundItsPositionByAlignment) {
    Scene2D s;
    WorldText* t = MakeText("1,234", {0, 1}, 0.6f);
    Frame f = s.Read();
    Ink centred = InkAround(s, f, {0, 1}, 2.f, 0.5f);
    // Asserted, not just expected, because the extremes used below are meaningless without ink.
    ASSERT_GT(centred.count, 200);
    EXPECT_NEAR((centred.minX + centred.maxX) / 2, 0.f, 0.08f);
    EXPECT_EQ(InkAround(s, f, {0, -2}, 2.f, 0.5f).count, 0) << "no ink elsewhere";
    Vec2 size = t->worldSize();
    // The measured line includes the glyphs' side bearings; the ink is a little narrower.
    EXPECT_LE(centred.maxX - centred.minX, size.x + 0.02f);
    EXPECT_GE(centred.maxX - centred.minX, size.x * 0.85f);
    EXPECT_GT(size.y, 0.6f) << "a line is taller than the em";
    // A height under 1.4 em also shows that the text was laid out as a single line.
    EXPECT_LT(size.y, 0.6f * 1.4f);

    t->alignment = TextAlign::Left;
    Ink left = InkAround(s, s.Read(), {0, 1}, 2.f, 0.5f);
    // Left alignment puts the start of the line at the object's x of 0, so no ink may lie clearly
    // left of it. Right alignment is the mirror image, with the end of the line at 0.
    EXPECT_GT(left.minX, -0.05f);
    t->alignment = TextAlign::Right;
    Ink right = InkAround(s, s.Read(), {0, 1}, 2.f, 0.5f);
    EXPECT_LT(right.maxX, 0.05f);

    // Scale applies like the bricks' 0.1 base scale: ten times the size at a tenth the scale.
    t->alignment = TextAlign::Center;
    // 6 units at scale 0.1 is again 0.6 units on screen, so the ink width must match the first
    // measurement.
    t->fontSize = 6.f;
    t->transform()->SetLocalScale(0.1f);
    Ink scaled = InkAround(s, s.Read(), {0, 1}, 2.f, 0.5f);
    EXPECT_NEAR(scaled.maxX - scaled.minX, centred.maxX - centred.minX, 0.05f);
}

TEST(WorldTextRender, SameTextDrawnForAThousandFramesMakesOneTexture) {
    Scene2D s;
    s.harness().app().config().renderAll = true;
    MakeText("37", {0, 0}, 0.5f);
    // The cache and the upload counter are shared, so only differences are checked. The text
    // already exists here but has not been drawn, which is why its glyphs still count as new.
    long long rendered = TextCache::Shared().renderedCount();
    long long uploads = Texture::UploadCount();
    s.harness().Frames(1000);
    // This proves that the text really was drawn; otherwise low counts would say nothing about
    // caching.
    EXPECT_EQ(RenderModule::Instance()->drawnLastFrame(), 1);
    EXPECT_EQ(TextCache::Shared().renderedCount() - rendered, 10) << "the ten digits (a number brings them all), drawn once";
    // A page's two twins (drawn 1:1 and scaled) are made ready for drawing as it is made.
    EXPECT_EQ(Texture::UploadCount() - uploads, 2) << "one atlas page";
}

TEST(WorldTextRender, ChangedTextRendersOnceAndOldTextsComeFromTheCache) {
    Scene2D s;
    s.harness().app().config().renderAll = true;
    WorldText* a = MakeText("10", {-1, 0}, 0.5f);
    MakeText("10", {1, 0}, 0.5f);  // a second brick with the same number shares it
    s.harness().Frames(2);
    // Taken after two drawn frames, so the digits brought in by "10" are already part of the
    // baseline.
    long long rendered = TextCache::Shared().renderedCount();
    a->SetText("9");
    s.harness().Frames(3);
    EXPECT_EQ(TextCache::Shared().renderedCount() - rendered, 0) << "its digits came with the first number";
    a->SetText("9x");
    s.harness().Frames(3);
    // The 9 is already known, so only the x is new and the count rises by one.
    EXPECT_EQ(TextCache::Shared().renderedCount() - rendered, 1);
    a->SetText("10");
    s.harness().Frames(3);
    EXPECT_EQ(TextCache::Shared().renderedCount() - rendered, 1) << "back to a cached string";
}

TEST(WorldTextRender, AHitPulseReusesAFewSizesInsteadOfRenderingEveryFrame) {
    Scene2D s;
    s.harness().app().config().renderAll = true;
    WorldText* t = MakeText("128", {0, 0}, 5.f);
    t->transform()->SetLocalScale(0.1f);
    s.harness().Frames(1);
    long long rendered = TextCache::Shared().renderedCount();
    // The em goes between 0.5 and 0.625 units, 48 to 60 px on this screen. Forty legs of 0.05 s
    // last 2 s, so the 2.2 s that follow cover the whole pulse.
    tween::Scale(t->transform(), 0.125f, 0.05f).SetEase(Ease::OutCubic).Loops(40, LoopType::Yoyo);
    s.harness().Seconds(2.2);
    long long made = TextCache::Shared().renderedCount() - rendered;
    // At least one new glyph shows that the growing text did move to another size; without it the
    // upper limit could pass on a pulse that never took effect.
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 4 * 10) << "sizes come from a fixed ladder (the ten digits each)";
    // Sizes are rounded up to a shared step: 47 falls into the same bucket as 48, and the result
    // is never smaller than the size asked for.
    EXPECT_EQ(WorldText::PixelBucket(47.f), WorldText::PixelBucket(48.f));
    EXPECT_GE(WorldText::PixelBucket(47.f), 47);
}

TEST(GlyphAtlas, EachGlyphIsDrawnOnceAndThePagesStayBounded) {
    // A cache of its own starts counting from zero, so the totals below can be exact.
    TextCache cache;
    const std::string& font = TextCache::DefaultFont(true);
    cache.Line(font, 20, "Score 1,234", nullptr);
    const long long n = cache.renderedCount();
    EXPECT_EQ(n, 17) << "S c o r e, space, comma and the ten digits: each distinct character once";
    std::vector<engine::GlyphQuad> quads;
    // Cells are returned only when a vector is passed; the other calls pass null and just bring in
    // the glyphs. The text has 11 characters, and the space has no ink, which leaves 10 cells.
    cache.Line(font, 20, "Score 4,321", &quads);
    EXPECT_EQ(cache.renderedCount(), n) << "a new string of known characters draws nothing";
    EXPECT_EQ(quads.size(), 10u) << "one cell for each character with ink";
    cache.Line(font, 20, "Score 5!", nullptr);
    EXPECT_EQ(cache.renderedCount(), n + 1) << "only the new mark";
    // Five new glyphs for S, c, o, r and e on top of the earlier mark make 6. There is no digit in
    // the string, so the ten digits are not brought in at this size.
    cache.Line(font, 24, "Score", nullptr);
    EXPECT_EQ(cache.renderedCount(), n + 6) << "another size is another set of glyphs";

    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(cache.Measure(font, 32, "8", w1, h1));
    ASSERT_TRUE(cache.Measure(font, 32, "8888", w2, h2));
    EXPECT_NEAR(w2, 4 * w1, 2) << "digits are one width (to a fraction of a pixel)";
    EXPECT_EQ(h1, h2);

    // Thousands of large ideographs: the atlas starts again rather than growing, and what
    // was laid out before keeps its pixels.
    std::vector<engine::GlyphQuad> held;
    // These cells refer to a page of the atlas, and that page has to keep its pixels for as long
    // as they are held.
    cache.Line(font, 20, "Held", &held);
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) {
        many.clear();
        // Builds the three-byte UTF-8 form by hand, which fits since the whole range lies between
        // 0x800 and 0xFFFF. For 0x4E00 the bytes are 0xE4, 0xB8 and 0x80.
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
        cache.Line(font, 64, many, nullptr);
        // Checked after each glyph, so a page count that goes over the limit only for a moment is
        // caught as well.
        EXPECT_LE(cache.atlas().pageCount(), engine::GlyphAtlas::kMostPages);
    }
    ASSERT_EQ(held.size(), 4u);
    // Two points on the middle row of the H are added up, its centre and one 2 px from the left,
    // so ink at either of them is enough.
    EXPECT_GT(text_test::AlphaAt(held[0].page->exact.surface(), held[0].src.x + held[0].src.w / 2,
                                 held[0].src.y + held[0].src.h / 2) +
                  text_test::AlphaAt(held[0].page->exact.surface(), held[0].src.x + 2, held[0].src.y + held[0].src.h / 2),
              0)
        << "the H's stem still stands in its old page";
}

// Text drawn glyph by glyph looks as the font library's rendering of the whole string did:
// same size, nearly every pixel the same (overlapping neighbours may differ by a level).
TEST(GlyphAtlas, LinesLookAsTheFontLibraryRendersThem) {
    TextCache cache;
    // The mix covers digits, punctuation, letter pairs that fonts commonly kern such as AV and To,
    // and two-byte UTF-8 characters from accented Latin and Cyrillic.
    const char* texts[] = {"Score 1,234", "Volley", "Best turn 87", "Change nickname", "Letters and digits, 3-12",
                           "WAVE Today", "x300", "Zo\xC3\xAB \xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0"};
    double sumDiff = 0;
    long pixels = 0, far = 0;
    // Two weights, seven sizes and eight texts make 112 combinations. The pixel totals run over
    // all of them, while the width is compared for each one.
    for (bool bold : {false, true})
        for (int px : {12, 16, 22, 28, 36, 56, 96})
            for (const char* t : texts) {
                const std::string& font = TextCache::DefaultFont(bold);
                const text_test::Coverage mine = text_test::Painted(cache, font, px, t);
                // The reference uses the font object of the same cache, so both renderings share
                // face and size and differ only in how the line is put together.
                const text_test::Coverage ref = text_test::Reference(cache.Font(font, px), t);
                SCOPED_TRACE(std::string(t) + " at " + std::to_string(px) + (bold ? " bold" : ""));
                EXPECT_EQ(mine.w, ref.w) << "spaced as the whole string was";
                for (int y = 0; y < ref.h; ++y)
                    for (int x = 0; x < ref.w; ++x) {
                        const int d = std::abs(mine.At(x, y) - ref.At(x, y));
                        sumDiff += d;
                        // The comparison adds 1 for each pixel that is more than 96 levels away.
                        far += d > 96;
                        ++pixels;
                    }
            }
    // The figures are printed on success too, so a slow drift can be seen before it reaches the
    // limits.
    std::printf("glyph lines against whole strings: mean difference %.2f levels, %.3f %% of pixels over 96\n",
                sumDiff / pixels, 100.0 * far / pixels);
    // The average difference must stay below half a level out of 255, and fewer than one pixel in
    // a thousand may be far off.
    EXPECT_LT(sumDiff / pixels, 0.5);
    EXPECT_LT(static_cast<double>(far) / pixels, 0.001);
}

}  // namespace
