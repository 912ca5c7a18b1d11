// Procedural art: shapes are where they should be, edges are anti-aliased, transparent
// pixels keep the shape's colour, shadows sit below, and every icon is a clean symbol.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/ProceduralArt.h"

using namespace engine;

namespace {

struct Px {
    int r, g, b, a;
};
Px At(const Sprite& s, int x, int y) {
    SDL_Surface* surf = s.texture()->surface();
    const Uint8* p = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
// How many pixels are neither empty nor full: the anti-aliased edge.
int PartialPixels(const Sprite& s) {
    int n = 0;
    for (int y = 0; y < s.rect().h; ++y)
        for (int x = 0; x < s.rect().w; ++x) {
            int a = At(s, x, y).a;
            n += a > 0 && a < 255;
        }
    return n;
}

TEST(ProceduralArtShapes, CircleIsFilledRoundAndSoftEdged) {
    const Color gold = Color::RGB(0xffc83d);
    auto c = ProceduralArt::Circle(64, gold, 64.f, "ball");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "ball");
    EXPECT_NEAR(c->worldSize().x, 1.f, 1e-6);
    Px mid = At(*c, 32, 32);
    EXPECT_EQ(mid.a, 255);
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.g, 0xc8);
    EXPECT_EQ(At(*c, 0, 0).a, 0) << "corners are outside the circle";
    EXPECT_EQ(At(*c, 32, 1).a, 255) << "the top of the circle reaches the edge";
    // Anti-aliased: a rim of partial pixels, about the circumference long.
    int partial = PartialPixels(*c);
    EXPECT_GT(partial, 100);
    EXPECT_LT(partial, 400);
    // Transparent pixels carry the fill colour, so filtering never darkens the rim.
    Px corner = At(*c, 0, 0);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0xc8);
}

TEST(ProceduralArtShapes, RoundedRectCornersAndShadow) {
    auto plain = ProceduralArt::RoundedRect(100, 60, 20.f, Color{1, 1, 1, 1});
    EXPECT_EQ(plain->rect().w, 100);
    EXPECT_EQ(plain->rect().h, 60);
    EXPECT_EQ(At(*plain, 1, 1).a, 0) << "rounded corner";
    EXPECT_EQ(At(*plain, 50, 0).a, 255) << "straight top edge";
    EXPECT_EQ(At(*plain, 0, 30).a, 255) << "straight left edge";
    EXPECT_GT(plain->border().left, 20.f);

    ShadowStyle sh;
    sh.blur = 8;
    sh.offset = {0, 6};
    sh.alpha = 0.5f;
    auto shadowed = ProceduralArt::RoundedRect(100, 60, 20.f, Color{1, 1, 1, 1}, sh);
    int w = shadowed->rect().w, h = shadowed->rect().h;
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 60);
    // The pivot stays on the rectangle's centre (pivot y counts from the bottom).
    Vec2 pv = shadowed->pivot();
    float cx = pv.x * w, cyTop = (1 - pv.y) * h;
    Px centre = At(*shadowed, static_cast<int>(cx), static_cast<int>(cyTop));
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 255);
    // Just below the rectangle: a dark, translucent shadow; just above it: much less.
    Px below = At(*shadowed, static_cast<int>(cx), static_cast<int>(cyTop + 30 + 3));
    Px above = At(*shadowed, static_cast<int>(cx), static_cast<int>(cyTop - 30 - 3));
    EXPECT_GT(below.a, 40);
    EXPECT_LT(below.a, 200);
    EXPECT_LT(below.r, 30);
    EXPECT_LT(above.a, below.a);
    EXPECT_EQ(At(*shadowed, 0, 0).a, 0) << "the shadow fades out inside the texture";
}

TEST(ProceduralArtShapes, GlowingRingHasAHollowCentreABandAndAHalo) {
    auto ring = ProceduralArt::Ring(128, 8.f, Color{0.3f, 0.9f, 1.f, 1.f}, 10.f);
    const int c = 64;
    EXPECT_EQ(At(*ring, c, c).a, 0);
    // Find the band along the middle row: alpha rises to full and falls off softly.
    int firstFull = -1, firstAny = -1;
    for (int x = 0; x < c; ++x) {
        int a = At(*ring, x, c).a;
        if (firstAny < 0 && a > 0) firstAny = x;
        if (firstFull < 0 && a == 255) firstFull = x;
    }
    ASSERT_GE(firstAny, 0);
    ASSERT_GE(firstFull, 0);
    EXPECT_GE(firstFull - firstAny, 8) << "a soft halo outside the band";
    EXPECT_EQ(At(*ring, 0, c).a, 0) << "the halo fits in the texture";

    auto dot = ProceduralArt::SoftDot(64, Color{1, 1, 1, 1});
    int prev = 256;
    for (int x = 32; x < 64; x += 4) {
        int a = At(*dot, x, 32).a;
        EXPECT_LE(a, prev) << "falls off from the centre, x=" << x;
        prev = a;
    }
    EXPECT_GT(At(*dot, 32, 32).a, 240);
    EXPECT_LE(At(*dot, 63, 32).a, 2) << "nothing left at the rim";
}

TEST(ProceduralArtShapes, LinearGradientEnds) {
    auto v = ProceduralArt::LinearGradient(4, 100, Color::RGB(0x241c3a), Color::RGB(0x2f2550));
    EXPECT_NEAR(At(*v, 1, 0).b, 0x3a, 1);
    EXPECT_NEAR(At(*v, 1, 99).b, 0x50, 1);
    auto hz = ProceduralArt::LinearGradient(100, 4, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, false);
    EXPECT_LT(At(*hz, 0, 1).r, 5);
    EXPECT_GT(At(*hz, 99, 1).r, 250);
    EXPECT_NEAR(At(*hz, 50, 1).r, 128, 3);
}

class IconArt : public ::testing::TestWithParam<IconKind> {};

TEST_P(IconArt, IsACleanSymbolInsideItsSquare) {
    const int S = 96;
    auto icon = ProceduralArt::Icon(GetParam(), S, Color{1, 1, 1, 1});
    ASSERT_TRUE(icon);
    int solid = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int a = At(*icon, x, y).a;
            solid += a == 255;
            if (x == 0 || y == 0 || x == S - 1 || y == S - 1) {
                EXPECT_EQ(a, 0) << "edge pixel " << x << "," << y;
            }
        }
    // Covers a real part of the square, but is not a filled block.
    EXPECT_GT(solid, S * S / 12);
    EXPECT_LT(solid, S * S * 3 / 4);
    EXPECT_GT(PartialPixels(*icon), S / 2) << "anti-aliased edges";
}

INSTANTIATE_TEST_SUITE_P(All, IconArt,
                         ::testing::Values(IconKind::Pause, IconKind::Play, IconKind::Home, IconKind::ArrowLeft,
                                           IconKind::ArrowRight, IconKind::Close, IconKind::Star));

TEST(IconArtShapes, SymmetricIconsAreSymmetricAndArrowsMirrorEachOther) {
    const int S = 64;
    auto left = ProceduralArt::Icon(IconKind::ArrowLeft, S, Color{1, 1, 1, 1});
    auto right = ProceduralArt::Icon(IconKind::ArrowRight, S, Color{1, 1, 1, 1});
    for (IconKind k : {IconKind::Pause, IconKind::Close, IconKind::Home, IconKind::Star}) {
        auto icon = ProceduralArt::Icon(k, S, Color{1, 1, 1, 1});
        int worst = 0;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) worst = std::max(worst, std::abs(At(*icon, x, y).a - At(*icon, S - 1 - x, y).a));
        EXPECT_LE(worst, 2) << "icon " << static_cast<int>(k);
    }
    int worst = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) worst = std::max(worst, std::abs(At(*left, x, y).a - At(*right, S - 1 - x, y).a));
    EXPECT_LE(worst, 2);
    // The left arrow's head is on the left.
    EXPECT_GT(At(*left, 20, 25).a, 128);
    EXPECT_EQ(At(*right, 20, 25).a, 0);
}

}  // namespace
