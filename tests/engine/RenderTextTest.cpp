// World text and the text cache: text shows where it is placed, an unchanged text is
// rendered once however many frames draw it, and the cache evicts only unused entries.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/render/TextCache.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"

using namespace render_test;

namespace {

// Bounding box (in world units) of the bright pixels in a region around a point.
struct Ink {
    int count = 0;
    float minX = 1e9f, maxX = -1e9f;
};
Ink InkAround(Scene2D& s, const Frame& f, Vec2 centre, float halfW, float halfH) {
    Ink ink;
    Vec2 a = s.cam->WorldToScreen(Vec3{centre.x - halfW, centre.y + halfH});
    Vec2 b = s.cam->WorldToScreen(Vec3{centre.x + halfW, centre.y - halfH});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
            if (f.At(x, y).r > 200) {
                ++ink.count;
                float wx = s.cam->ScreenToWorld({x + 0.5f, y + 0.5f}).x;
                ink.minX = std::min(ink.minX, wx);
                ink.maxX = std::max(ink.maxX, wx);
            }
    return ink;
}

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
    ASSERT_GT(centred.count, 200);
    EXPECT_NEAR((centred.minX + centred.maxX) / 2, 0.f, 0.08f);
    EXPECT_EQ(InkAround(s, f, {0, -2}, 2.f, 0.5f).count, 0) << "no ink elsewhere";
    Vec2 size = t->worldSize();
    // The measured line includes the glyphs' side bearings; the ink is a little narrower.
    EXPECT_LE(centred.maxX - centred.minX, size.x + 0.02f);
    EXPECT_GE(centred.maxX - centred.minX, size.x * 0.85f);
    EXPECT_GT(size.y, 0.6f) << "a line is taller than the em";
    EXPECT_LT(size.y, 0.6f * 1.4f);

    t->alignment = TextAlign::Left;
    Ink left = InkAround(s, s.Read(), {0, 1}, 2.f, 0.5f);
    EXPECT_GT(left.minX, -0.05f);
    t->alignment = TextAlign::Right;
    Ink right = InkAround(s, s.Read(), {0, 1}, 2.f, 0.5f);
    EXPECT_LT(right.maxX, 0.05f);

    // Scale applies like the bricks' 0.1 base scale: ten times the size at a tenth the scale.
    t->alignment = TextAlign::Center;
    t->fontSize = 6.f;
    t->transform()->SetLocalScale(0.1f);
    Ink scaled = InkAround(s, s.Read(), {0, 1}, 2.f, 0.5f);
    EXPECT_NEAR(scaled.maxX - scaled.minX, centred.maxX - centred.minX, 0.05f);
}

TEST(WorldTextRender, SameTextDrawnForAThousandFramesMakesOneTexture) {
    Scene2D s;
    s.harness().app().config().renderAll = true;
    MakeText("37", {0, 0}, 0.5f);
    long long rendered = TextCache::Shared().renderedCount();
    long long uploads = Texture::UploadCount();
    s.harness().Frames(1000);
    EXPECT_EQ(RenderModule::Instance()->drawnLastFrame(), 1);
    EXPECT_EQ(TextCache::Shared().renderedCount() - rendered, 1);
    EXPECT_EQ(Texture::UploadCount() - uploads, 1);
}

TEST(WorldTextRender, ChangedTextRendersOnceAndOldTextsComeFromTheCache) {
    Scene2D s;
    s.harness().app().config().renderAll = true;
    WorldText* a = MakeText("10", {-1, 0}, 0.5f);
    MakeText("10", {1, 0}, 0.5f);  // a second brick with the same number shares it
    s.harness().Frames(2);
    long long rendered = TextCache::Shared().renderedCount();
    a->SetText("9");
    s.harness().Frames(3);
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
    tween::Scale(t->transform(), 0.125f, 0.05f).SetEase(Ease::OutCubic).Loops(40, LoopType::Yoyo);
    s.harness().Seconds(2.2);
    long long made = TextCache::Shared().renderedCount() - rendered;
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 4) << "sizes come from a fixed ladder";
    EXPECT_EQ(WorldText::PixelBucket(47.f), WorldText::PixelBucket(48.f));
    EXPECT_GE(WorldText::PixelBucket(47.f), 47);
}

TEST(TextCacheLru, EvictsLeastRecentlyUsedButNeverAHeldEntry) {
    TextCache cache(2);
    const std::string& font = TextCache::DefaultFont(false);
    auto held = cache.Get(font, 20, "held");
    ASSERT_TRUE(held);
    EXPECT_GT(held->height(), 0);
    cache.Get(font, 20, "a");
    cache.Get(font, 20, "b");
    cache.Get(font, 20, "c");
    EXPECT_EQ(cache.size(), 2u);
    long long n = cache.renderedCount();
    EXPECT_EQ(cache.Get(font, 20, "held"), held) << "held entries stay";
    EXPECT_EQ(cache.renderedCount(), n);
    cache.Get(font, 20, "c");
    EXPECT_EQ(cache.renderedCount(), n) << "most recent stays";
    cache.Get(font, 20, "a");
    EXPECT_EQ(cache.renderedCount(), n + 1) << "oldest unused went first";

    // Distinct keys per size and font.
    auto small = cache.Get(font, 12, "held");
    auto bold = cache.Get(TextCache::DefaultFont(true), 20, "held");
    EXPECT_NE(small, held);
    EXPECT_NE(bold, held);
    EXPECT_LT(small->width(), held->width());
}

TEST(TextCacheLru, MeasureAndMissingFonts) {
    TextCache cache;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(cache.Measure(TextCache::DefaultFont(true), 32, "8", w1, h1));
    ASSERT_TRUE(cache.Measure(TextCache::DefaultFont(true), 32, "8888", w2, h2));
    EXPECT_GT(w2, 3 * w1);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(cache.Get(TextCache::DefaultFont(true), 32, ""), nullptr);
    EXPECT_EQ(cache.renderedCount(), 0) << "measuring renders nothing";

    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    EXPECT_NE(cache.Get("/nonexistent/font.ttf", 20, "x"), nullptr) << "drawn in a stand-in face";
    EXPECT_NE(cache.Get("/nonexistent/font.ttf", 24, "y"), nullptr);
    int errors = 0;
    for (auto& l : engine::Log::Captured()) errors += l.text.find("/nonexistent/font.ttf") != std::string::npos;
    EXPECT_EQ(errors, 1) << "a missing font is reported once";
    engine::Log::SetCapture(false);
}

}  // namespace
