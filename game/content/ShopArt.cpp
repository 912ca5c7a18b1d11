/*
 * Draws the shop's coin piles and free-reward pictures and registers them by name. Each registered
 * function creates a clear square, lets the shared item icons paint the coins or gem onto it, and
 * wraps the result as a sprite. Positions and sizes are fractions of the square, so they follow
 * the pixel size.
 */
#include "game/content/ShopArt.h"

#include "engine/core/Assets.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/ItemIcons.h"
#include "game/content/Palette.h"

namespace game {
namespace {

using engine::ProceduralArt;

// Drawn at 1.5 × their 180-unit size, so they stay sharp in a 1080-pixel-wide window.
constexpr int kPixels = 270;
constexpr float kPpu = 150;

struct Coin {
    float x, y, size;  // fractions of the square
};

// Coins are painted in list order, so a later one covers part of those before it.
std::shared_ptr<engine::Sprite> Pile(const std::vector<Coin>& coins, const std::string& name) {
    SDL_Surface* s = ProceduralArt::NewSurface(kPixels, kPixels, Palette::Coin.WithAlpha(0));
    if (!s) return nullptr;
    for (const Coin& c : coins) {
        const float px = c.size * kPixels;
        // Turns a centre into the top left corner the icon drawing takes: 0.38 across with size
        // 0.56 gives 102.6 - 75.6 = 27 pixels.
        ItemIcons::Draw(s, ItemIcon::Coin, c.x * kPixels - px / 2, c.y * kPixels - px / 2, px, Palette::Coin,
                        Palette::TextPrimary);
    }
    return engine::Sprite::FromSurface(s, kPpu, name);
}

std::shared_ptr<engine::Sprite> Free(ItemIcon icon, engine::Color colour, const std::string& name) {
    SDL_Surface* s = ProceduralArt::NewSurface(kPixels, kPixels, colour.WithAlpha(0));
    if (!s) return nullptr;
    ItemIcons::Draw(s, icon, kPixels * 0.08f, kPixels * 0.06f, kPixels * 0.8f, colour, Palette::TextPrimary);
    // The advert badge: a play triangle in an accent disc at the lower right.
    const float r = kPixels * 0.17f, cx = kPixels * 0.78f, cy = kPixels * 0.78f;
    // A slightly larger disc in the panel colour goes first and leaves a 6.75 pixel rim that parts
    // the badge from the reward. Its far edge is at 263.25 of 270 pixels, so nothing is cut off.
    ProceduralArt::FillCircle(s, cx, cy, r + kPixels * 0.025f, Palette::Panel);
    ProceduralArt::FillCircle(s, cx, cy, r, Palette::Accent);
    // The triangle reaches further right than left, which puts its centre of mass close to the
    // disc's centre.
    ProceduralArt::FillPolygon(s, {{cx - r * 0.32f, cy - r * 0.45f}, {cx + r * 0.5f, cy}, {cx - r * 0.32f, cy + r * 0.45f}},
                               Palette::TextDark, r * 0.06f);
    return engine::Sprite::FromSurface(s, kPpu, name);
}

}  // namespace

std::string ShopArt::CoinPile(int offer) { return "shop/coins_" + std::to_string(offer); }

void ShopArt::RegisterSprites() {
    if (engine::Assets::HasSprite(CoinPile(0))) return;
    // Drawn when the shop is first built.
    engine::Assets::AddSprite(CoinPile(0), [] { return Pile({{0.38f, 0.55f, 0.56f}, {0.62f, 0.45f, 0.56f}}, CoinPile(0)); });
    engine::Assets::AddSprite(CoinPile(1), [] {
        return Pile({{0.3f, 0.6f, 0.5f}, {0.7f, 0.6f, 0.5f}, {0.5f, 0.38f, 0.52f}}, CoinPile(1));
    });
    engine::Assets::AddSprite(CoinPile(2), [] {
        // Listed from the bottom row up (three, two, one), so the higher coins lie on the lower
        // ones.
        return Pile({{0.24f, 0.68f, 0.44f},
                     {0.5f, 0.72f, 0.44f},
                     {0.76f, 0.68f, 0.44f},
                     {0.37f, 0.46f, 0.44f},
                     {0.63f, 0.46f, 0.44f},
                     {0.5f, 0.26f, 0.44f}},
                    CoinPile(2));
    });
    engine::Assets::AddSprite(kFreeGem, [] { return Free(ItemIcon::Gem, Palette::Gem, kFreeGem); });
    engine::Assets::AddSprite(kFreeCoin, [] { return Free(ItemIcon::Coin, Palette::Coin, kFreeCoin); });
}

}  // namespace game
