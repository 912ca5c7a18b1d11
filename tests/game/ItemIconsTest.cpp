// The game's item icons (coin, gem, rocket): each a clean, anti-aliased symbol inside its
// square, and the rocket's second colour comes from its accent.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/ItemIcons.h"

using game::ItemIcon;
using game::ItemIcons;

namespace {

struct Px {
    int r, g, b, a;
};
Px At(const engine::Sprite& s, int x, int y) {
    SDL_Surface* surf = s.texture()->surface();
    const Uint8* p = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class ItemIconArt : public ::testing::TestWithParam<ItemIcon> {};

TEST_P(ItemIconArt, IsACleanSymbolInsideItsSquare) {
    const int S = 96;
    auto icon = ItemIcons::Sprite(GetParam(), S, engine::Color{1, 1, 1, 1}, engine::Color::RGB(0xff5d73));
    ASSERT_TRUE(icon);
    int solid = 0, partial = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            int a = At(*icon, x, y).a;
            solid += a == 255;
            partial += a > 0 && a < 255;
            if (x == 0 || y == 0 || x == S - 1 || y == S - 1) {
                EXPECT_EQ(a, 0) << "edge pixel " << x << "," << y;
            }
        }
    EXPECT_GT(solid, S * S / 12);
    EXPECT_LT(solid, S * S * 3 / 4);
    EXPECT_GT(partial, S / 2) << "anti-aliased edges";
}

INSTANTIATE_TEST_SUITE_P(All, ItemIconArt, ::testing::Values(ItemIcon::Coin, ItemIcon::Gem, ItemIcon::Rocket));

TEST(ItemIconArt, TheRocketsNoseTakesTheAccent) {
    const int S = 96;
    const engine::Color white{1, 1, 1, 1}, red = engine::Color::RGB(0xff0000);
    auto plain = ItemIcons::Sprite(ItemIcon::Rocket, S, white, white);
    auto accented = ItemIcons::Sprite(ItemIcon::Rocket, S, white, red);
    ASSERT_TRUE(plain && accented);
    // The nose tip, straight up the middle: white on the plain rocket, red with a red accent.
    const int x = S / 2, y = static_cast<int>(S * 0.3f);
    ASSERT_EQ(At(*plain, x, y).a, 255);
    EXPECT_GT(At(*plain, x, y).g, 200);
    EXPECT_GT(At(*accented, x, y).r, 200);
    EXPECT_LT(At(*accented, x, y).g, 60);
}

}  // namespace
