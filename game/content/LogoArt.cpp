#include "game/content/LogoArt.h"

#include <cmath>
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

struct Stroke {
    Vec2 a, b;  // in a letter's unit box, y down
};

// A rounded geometric letter set: each letter is a few strokes in a 1 × 1 box (the O is
// a ring and drawn apart).
std::vector<Stroke> LetterStrokes(char c) {
    switch (c) {
        case 'V': return {{{0.f, 0.f}, {0.5f, 1.f}}, {{1.f, 0.f}, {0.5f, 1.f}}};
        case 'L': return {{{0.f, 0.f}, {0.f, 1.f}}, {{0.f, 1.f}, {0.78f, 1.f}}};
        case 'E':
            return {{{0.f, 0.f}, {0.f, 1.f}}, {{0.f, 0.f}, {0.78f, 0.f}}, {{0.f, 0.5f}, {0.62f, 0.5f}},
                    {{0.f, 1.f}, {0.78f, 1.f}}};
        case 'Y': return {{{0.f, 0.f}, {0.5f, 0.52f}}, {{1.f, 0.f}, {0.5f, 0.52f}}, {{0.5f, 0.52f}, {0.5f, 1.f}}};
        default: return {};
    }
}

float LetterWidth(char c) { return c == 'L' || c == 'E' ? 0.62f : (c == 'O' ? 0.95f : 0.9f); }

// "VOLLEY" with its O as a glowing ball. `shadowOnly` draws the drop shadow pass.
void DrawWord(SDL_Surface* s, float x0, float y0, float h, float stroke, Vec2 shadow, bool shadowOnly) {
    const std::string word = "VOLLEY";
    const float gap = h * 0.22f;
    float x = x0;
    for (char c : word) {
        const float w = LetterWidth(c) * h;
        const Color ink = shadowOnly ? Palette::Shadow : Palette::TextPrimary;
        const Vec2 off = shadowOnly ? shadow : Vec2{0, 0};
        if (c == 'O') {
            const float r = h * 0.5f;
            const Vec2 centre{x + w * 0.5f + off.x, y0 + r + off.y};
            if (shadowOnly) {
                ProceduralArt::FillCircle(s, centre.x, centre.y, r, Palette::Shadow);
            } else {
                ProceduralArt::FillRing(s, centre.x, centre.y, r * 0.98f, stroke * 0.6f, Palette::Accent, stroke * 0.35f);
                ProceduralArt::FillCircle(s, centre.x, centre.y, r - stroke * 0.55f, Palette::Accent);
                // A small highlight: the O reads as the ball of the game.
                ProceduralArt::FillCircle(s, centre.x - r * 0.32f, centre.y - r * 0.32f, r * 0.18f,
                                          Palette::Gloss);
            }
        } else {
            for (const Stroke& st : LetterStrokes(c)) {
                Vec2 a{x + st.a.x * w + off.x, y0 + st.a.y * h + off.y};
                Vec2 b{x + st.b.x * w + off.x, y0 + st.b.y * h + off.y};
                ProceduralArt::FillCapsule(s, a, b, stroke * 0.5f, ink);
            }
        }
        x += w + gap;
    }
}

float WordWidth(float h) {
    float w = 0;
    for (char c : std::string("VOLLEY")) w += LetterWidth(c) * h;
    return w + 5 * h * 0.22f;
}

std::shared_ptr<engine::Sprite> Wordmark() {
    const float h = 150, stroke = 40, pad = 40;
    const int W = static_cast<int>(WordWidth(h) + stroke + pad * 2), H = static_cast<int>(h + stroke + pad * 2);
    SDL_Surface* s = ProceduralArt::NewSurface(W, H, {1, 1, 1, 0});
    const float x0 = pad + stroke * 0.5f, y0 = pad + stroke * 0.5f;
    DrawWord(s, x0, y0, h, stroke, {0, 12}, true);
    DrawWord(s, x0, y0, h, stroke, {0, 0}, false);
    return engine::Sprite::FromSurface(s, 100.f, LogoArt::kSpriteWordmark);
}

// Rows of rounded bricks in the ramp's colours above a launch point, and a volley of
// balls climbing along a dotted aim line between them.
std::shared_ptr<engine::Sprite> TitlePicture() {
    const int W = 1200, H = 1100;
    SDL_Surface* s = ProceduralArt::NewSurface(W, H, {1, 1, 1, 0});
    const int cols = 6;
    const float cell = W / static_cast<float>(cols), brick = cell * 0.86f, inset = (cell - brick) * 0.5f;
    // Which cells hold a brick, row by row from the top; 0 = empty.
    const int rows[4][cols] = {{1, 1, 0, 1, 1, 1}, {1, 0, 1, 1, 0, 1}, {0, 1, 1, 0, 0, 1}, {1, 0, 0, 0, 1, 0}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!rows[r][c]) continue;
            const Color col = Palette::BrickRamp[(r * 5 + c * 3) % Palette::BrickRampSize];
            const float x = c * cell + inset, y = r * cell * 0.86f + inset;
            ProceduralArt::FillSoftRoundedRect(s, x, y + 10, brick, brick * 0.82f, 26, 14, Palette::Shadow);
            ProceduralArt::FillRoundedRect(s, x, y, brick, brick * 0.82f, 26, col);
            ProceduralArt::FillRoundedRect(s, x + 8, y + 6, brick - 16, brick * 0.34f, 20, Palette::BrickHighlight);
        }
    }
    // The aim: from the launch point up to the gap in the second row.
    const Vec2 from{W * 0.5f, H - 60.f}, to{W * 0.38f, 330.f};
    const int dots = 14;
    for (int i = 1; i < dots; ++i) {
        const float t = i / static_cast<float>(dots);
        const Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        ProceduralArt::FillCircle(s, p.x, p.y, 7, Palette::AimLine.WithAlpha(0.25f + 0.5f * (1 - t)));
    }
    for (int i = 0; i < 4; ++i) {
        const float t = 0.22f + i * 0.16f;
        const Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        ProceduralArt::FillCircle(s, p.x, p.y, 22, Palette::Ball);
    }
    ProceduralArt::FillCircle(s, from.x, from.y, 30, Palette::Ball);
    ProceduralArt::FillRing(s, from.x, from.y, 44, 5, Palette::Accent, 6);
    return engine::Sprite::FromSurface(s, 100.f, LogoArt::kSpriteTitlePicture);
}

}  // namespace

void LogoArt::RegisterSprites() {
    if (engine::Assets::HasSprite(kSpriteWordmark)) return;
    engine::Assets::AddSprite(kSpriteWordmark, [] { return Wordmark(); });
    engine::Assets::AddSprite(kSpriteTitlePicture, [] { return TitlePicture(); });
}

}  // namespace game
