#include "game/content/GameMark.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ProceduralArt.h"
#include "game/content/Palette.h"

namespace game {

namespace {
using engine::Color;
using engine::ProceduralArt;
using engine::Vec2;
}  // namespace

SDL_Surface* GameMark::Draw(int size) {
    SDL_Surface* s = ProceduralArt::NewSurface(size, size, Palette::BackgroundTop.WithAlpha(0));
    if (!s) return nullptr;
    const float k = static_cast<float>(size);
    const bool small = size < 64;

    // The tile: a lighter rim keeps the dark violet visible on dark desktops.
    const float inset = k * 0.03f;
    ProceduralArt::FillRoundedRect(s, inset, inset, k - 2 * inset, k - 2 * inset, k * 0.2f, Palette::PanelLight);
    const float rim = std::max(1.f, k * 0.025f);
    ProceduralArt::FillRoundedRect(s, inset + rim, inset + rim, k - 2 * (inset + rim), k - 2 * (inset + rim),
                                   k * 0.2f - rim, Palette::BackgroundTop);

    // Two rows of bricks from the ramp's cool and hot ends; one gap is where the ball aims.
    const Color row1[3] = {Palette::BrickRamp[0], Palette::BrickRamp[14], Palette::BrickRamp[18]};
    const Color row2[3] = {Palette::BrickRamp[6], {}, Palette::BrickRamp[23]};  // no middle brick
    const float left = k * 0.17f, top = k * 0.18f, cell = k * 0.22f, gap = k * 0.03f, bh = k * 0.15f;
    for (int i = 0; i < 3; ++i) {
        const float x = left + i * (cell + gap);
        ProceduralArt::FillRoundedRect(s, x, top, cell, bh, k * 0.035f, row1[i]);
        if (i != 1) ProceduralArt::FillRoundedRect(s, x, top + bh + gap, cell, bh, k * 0.035f, row2[i]);
    }

    // The aim line, from the ball up into the gap: dots, or one stroke at small sizes.
    const float ballR = k * 0.08f;
    const Vec2 ball{k * 0.4f, k * 0.78f};
    const Vec2 aim{left + 1.5f * cell + gap, top + bh + gap + bh * 0.4f};
    if (small) {
        ProceduralArt::FillCapsule(s, ball, aim, k * 0.03f, Palette::Accent);
    } else {
        // Evenly spaced from just clear of the ball to the gap.
        const Vec2 d{aim.x - ball.x, aim.y - ball.y};
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        const float from = ballR * 1.6f;
        const int dots = 5;
        for (int i = 0; i < dots; ++i) {
            const float t = (from + (len - from) * static_cast<float>(i) / (dots - 1)) / len;
            ProceduralArt::FillCircle(s, ball.x + d.x * t, ball.y + d.y * t, k * 0.026f, Palette::Accent);
        }
    }
    ProceduralArt::FillCircle(s, ball.x, ball.y, ballR, Palette::Ball);
    return s;
}

}  // namespace game
