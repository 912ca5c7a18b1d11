// A filtered span inside its texture is drawn by a form that works on a pixel's channels
// at once; it must give exactly what the plain form gives, pixel for pixel, whatever the
// tint, the blend, the texel step and what lies under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/TexelSpan.h"

namespace {

// Premultiplied texels with every alpha from clear to opaque, and the colour within it.
std::vector<std::uint32_t> Texture(int w, int h, std::mt19937& rng) {
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (std::uint32_t& p : px) {
        const std::uint32_t a = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() % 256;
        auto ch = [&] { return a ? rng() % (a + 1) : 0; };
        p = a << 24 | ch() << 16 | ch() << 8 | ch();
    }
    return px;
}

}  // namespace

TEST(TexelSpan, TheFastFormDrawsWhatThePlainFormDraws) {
    std::mt19937 rng(7);
    const int tw = 37, th = 23;
    const auto px = Texture(tw, th, rng);
    struct Case {
        const char* name;
        std::uint32_t colour;
        bool additive;
    };
    const Case cases[] = {{"plain", 0xffffffffu, false},
                          {"faded", 0x8c8c8c8cu, false},
                          {"coloured", 0xc8b48c3cu, false},
                          {"additive", 0x80ff8040u, true},
                          {"additive, plain", 0xffffffffu, true}};
    for (const Case& c : cases)
        for (int trial = 0; trial < 200; ++trial) {
            SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
            // A span that stays inside: start anywhere, step any way (a turned copy), kept
            // within the texture's last full texel in both directions.
            const int n = 1 + static_cast<int>(rng() % 60);
            const std::int64_t stepU = static_cast<std::int64_t>(rng() % 40000) - 20000;
            const std::int64_t stepV = static_cast<std::int64_t>(rng() % 40000) - 20000;
            const std::int64_t spanU = stepU * (n - 1), spanV = stepV * (n - 1);
            const std::int64_t roomU = (static_cast<std::int64_t>(tw - 1) << 16) - 1, roomV = (static_cast<std::int64_t>(th - 1) << 16) - 1;
            if (std::abs(spanU) >= roomU || std::abs(spanV) >= roomV) continue;
            const std::int64_t fu = (spanU < 0 ? -spanU : 0) + static_cast<std::int64_t>(rng() % (roomU - std::abs(spanU)));
            const std::int64_t fv = (spanV < 0 ? -spanV : 0) + static_cast<std::int64_t>(rng() % (roomV - std::abs(spanV)));
            std::vector<std::uint32_t> under(64);
            for (std::uint32_t& p : under) p = 0xff000000u | (rng() & 0xffffffu);
            auto a = under, b = under;
            engine::span::Plain<true, false>(a.data(), 2, 2 + n - 1, fu, fv, stepU, stepV, c.colour, px.data(), tw, th,
                                             c.additive);
            engine::span::SmoothInside(b.data(), 2, 2 + n - 1, fu, fv, stepU, stepV, c.colour, px.data(), tw, th,
                                       c.additive);
            ASSERT_EQ(a, b);
            ASSERT_NE(a, under) << "something was drawn";
        }
}
