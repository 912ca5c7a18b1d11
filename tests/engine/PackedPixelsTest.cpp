// The software drawing path's pixel arithmetic works on two channels a 32-bit lane. Each
// helper must give what its channel-by-channel form gives, for every channel position and
// across the whole range of values (carries must never leak into a neighbour).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/PackedPixels.h"

namespace {

using namespace engine::packed;

std::uint32_t Channel(std::uint32_t p, int c) { return p >> (8 * c) & 0xff; }

// Pixels whose four channels run through 0..255 at different phases, the ends included.
std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> out;
    const std::uint32_t ends[] = {0x00000000u, 0xffffffffu, 0xff00ff00u, 0x00ff00ffu, 0x80808080u, 0x7f7f7f7fu};
    out.insert(out.end(), std::begin(ends), std::end(ends));
    for (std::uint32_t v = 0; v < 256; v += 3)
        out.push_back(v | ((v * 7 + 11) & 0xff) << 8 | ((v * 13 + 101) & 0xff) << 16 | (255 - v) << 24);
    return out;
}

}  // namespace

TEST(PackedPixels, EachHelperMatchesItsChannelByChannelForm) {
    const auto pixels = Pixels();
    for (std::uint32_t a : pixels)
        for (std::uint32_t b : pixels) {
            std::uint32_t added = a;
            Add(added, b);
            const std::uint32_t tinted = MulChannels(a, b);
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t x = Channel(a, c), y = Channel(b, c);
                ASSERT_EQ(Channel(added, c), std::min(255u, x + y)) << std::hex << a << " + " << b << " channel " << c;
                // Rounded to the nearest level; exact halves cannot occur (255 is odd).
                const double exact = x * y / 255.0;
                ASSERT_LE(std::abs(static_cast<double>(Channel(tinted, c)) - exact), 0.5)
                    << std::hex << a << " * " << b << " channel " << c;
            }
        }
}
