#include "game/content/HomeArt.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "game/content/Palette.h"

namespace game {

namespace {

using engine::Color;
using engine::ProceduralArt;
using engine::Vec2;

constexpr int kSize = 192;  // drawn for the largest window, scaled down crisp
constexpr float kPi = 3.14159265f;
const Color kWhite = Palette::TextPrimary;

using Draw = std::function<void(SDL_Surface*, float)>;  // surface, side in pixels

// Drawn when the sprite is first looked up.
void Add(const std::string& name, const Draw& draw, int size = kSize) {
    engine::Assets::AddSprite(name, [name, draw, size] {
        SDL_Surface* s = ProceduralArt::NewSurface(size, size, {1, 1, 1, 0});
        draw(s, static_cast<float>(size));
        return engine::Sprite::FromSurface(s, 100.f, name);
    });
}

// A shopping bag: body, two handles.
void Shop(SDL_Surface* s, float n) {
    ProceduralArt::FillRing(s, n * 0.5f, n * 0.36f, n * 0.15f, n * 0.06f, kWhite);
    ProceduralArt::FillRoundedRect(s, n * 0.2f, n * 0.36f, n * 0.6f, n * 0.5f, n * 0.08f, kWhite);
}

// A ball with a stripe and a gloss: the skins.
void Skins(SDL_Surface* s, float n) {
    ProceduralArt::FillCircle(s, n * 0.5f, n * 0.5f, n * 0.36f, kWhite);
    ProceduralArt::FillCapsule(s, {n * 0.24f, n * 0.56f}, {n * 0.76f, n * 0.44f}, n * 0.05f, Palette::Greyed);
    ProceduralArt::FillCircle(s, n * 0.38f, n * 0.36f, n * 0.07f, Palette::Gloss);
}

// A head and shoulders.
void Profile(SDL_Surface* s, float n) {
    ProceduralArt::FillCircle(s, n * 0.5f, n * 0.34f, n * 0.17f, kWhite);
    ProceduralArt::FillRoundedRect(s, n * 0.2f, n * 0.58f, n * 0.6f, n * 0.3f, n * 0.15f, kWhite);
}

// Three podium bars, the middle one tallest, a star above it.
void Ranking(SDL_Surface* s, float n) {
    const float w = n * 0.2f, base = n * 0.86f;
    ProceduralArt::FillRoundedRect(s, n * 0.14f, base - n * 0.3f, w, n * 0.3f, n * 0.04f, kWhite);
    ProceduralArt::FillRoundedRect(s, n * 0.4f, base - n * 0.45f, w, n * 0.45f, n * 0.04f, kWhite);
    ProceduralArt::FillRoundedRect(s, n * 0.66f, base - n * 0.22f, w, n * 0.22f, n * 0.04f, kWhite);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5, r = (i % 2 ? 0.045f : 0.11f) * n;
        star.push_back({n * 0.5f + std::cos(a) * r, n * 0.22f + std::sin(a) * r});
    }
    ProceduralArt::FillPolygon(s, star, kWhite);
}

// A gear: a ring with eight teeth.
void Settings(SDL_Surface* s, float n) {
    const Vec2 c{n * 0.5f, n * 0.5f};
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        const Vec2 d{std::cos(a), std::sin(a)};
        ProceduralArt::FillCapsule(s, {c.x + d.x * n * 0.26f, c.y + d.y * n * 0.26f},
                                   {c.x + d.x * n * 0.36f, c.y + d.y * n * 0.36f}, n * 0.07f, kWhite);
    }
    ProceduralArt::FillRing(s, c.x, c.y, n * 0.21f, n * 0.14f, kWhite);
}

// A star: rate the game.
void Review(SDL_Surface* s, float n) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5, r = (i % 2 ? 0.17f : 0.4f) * n;
        star.push_back({n * 0.5f + std::cos(a) * r, n * 0.54f + std::sin(a) * r});
    }
    ProceduralArt::FillPolygon(s, star, kWhite, n * 0.02f);
}

// Four tiles: more games.
void Games(SDL_Surface* s, float n) {
    const float t = n * 0.3f;
    for (int i = 0; i < 4; ++i)
        ProceduralArt::FillRoundedRect(s, n * 0.17f + (i % 2) * (t + n * 0.06f), n * 0.17f + (i / 2) * (t + n * 0.06f),
                                       t, t, n * 0.07f, kWhite);
}

// A speech bubble: the community page.
void Social(SDL_Surface* s, float n) {
    ProceduralArt::FillRoundedRect(s, n * 0.14f, n * 0.18f, n * 0.72f, n * 0.5f, n * 0.14f, kWhite);
    ProceduralArt::FillPolygon(s, {{n * 0.3f, n * 0.6f}, {n * 0.48f, n * 0.6f}, {n * 0.28f, n * 0.84f}}, kWhite);
}

// The avatar shown while there is no profile picture: a silhouette on a violet disc.
void Avatar(SDL_Surface* s, float n) {
    ProceduralArt::FillCircle(s, n * 0.5f, n * 0.5f, n * 0.5f, Palette::AvatarBack);
    ProceduralArt::FillCircle(s, n * 0.5f, n * 0.38f, n * 0.15f, Palette::TextSecondary);
    ProceduralArt::FillRoundedRect(s, n * 0.26f, n * 0.6f, n * 0.48f, n * 0.22f, n * 0.11f, Palette::TextSecondary);
}

}  // namespace

void HomeArt::RegisterSprites() {
    if (engine::Assets::HasSprite(kSpriteShop)) return;
    Add(kSpriteShop, Shop);
    Add(kSpriteSkins, Skins);
    Add(kSpriteProfile, Profile);
    Add(kSpriteRanking, Ranking);
    Add(kSpriteSettings, Settings);
    Add(kSpriteReview, Review);
    Add(kSpriteGames, Games);
    Add(kSpriteSocial, Social);
    Add(kSpriteAvatar, Avatar, 256);
}

}  // namespace game
