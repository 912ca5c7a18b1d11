#pragma once
// Arithmetic on premultiplied 32-bit pixels with 8-bit channels in any order, two channels
// per 32-bit lane where it can (0x00ff00ff masks). Used by the software drawing code.
#include <algorithm>
#include <cstdint>

namespace engine::packed {

constexpr std::uint32_t kLow = 0x00ff00ff;

// Every channel times v / 255, rounded.
inline std::uint32_t Mul255(std::uint32_t d, std::uint32_t v) {
    std::uint32_t rb = (d & kLow) * v + 0x00800080;
    rb = ((rb + ((rb >> 8) & kLow)) >> 8) & kLow;
    std::uint32_t ag = ((d >> 8) & kLow) * v + 0x00800080;
    ag = (ag + ((ag >> 8) & kLow)) & ~kLow;
    return rb | ag;
}

// Every channel times the same channel of f, / 255 rounded (a pixel tinted by a colour).
inline std::uint32_t MulChannels(std::uint32_t d, std::uint32_t f) {
    std::uint32_t rb = (d & 0xff) * (f & 0xff) | ((d >> 16 & 0xff) * (f >> 16 & 0xff)) << 16;
    std::uint32_t ag = (d >> 8 & 0xff) * (f >> 8 & 0xff) | ((d >> 24) * (f >> 24)) << 16;
    rb += 0x00800080;
    rb = ((rb + ((rb >> 8) & kLow)) >> 8) & kLow;
    ag += 0x00800080;
    ag = (ag + ((ag >> 8) & kLow)) & ~kLow;
    return rb | ag;
}

// A premultiplied pixel (alpha in the top byte) over what is there.
inline void Over(std::uint32_t& d, std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return;
    d = a == 255 ? p : p + Mul255(d, 255 - a);
}

// a + (b - a) * w / 256 on every channel, w in 0..256; keeps colours within their alpha.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = (a & kLow) * (256 - w) + (b & kLow) * w;
    const std::uint32_t ag = ((a >> 8) & kLow) * (256 - w) + ((b >> 8) & kLow) * w;
    return ((rb >> 8) & kLow) | (ag & ~kLow);
}

// Channel by channel, clamped at 255: two channels a lane, a carry past 255 fills its channel.
inline void Add(std::uint32_t& d, std::uint32_t p) {
    std::uint32_t rb = (d & kLow) + (p & kLow);
    std::uint32_t ag = ((d >> 8) & kLow) + ((p >> 8) & kLow);
    rb |= (rb & 0x01000100) - ((rb & 0x01000100) >> 8);
    ag |= (ag & 0x01000100) - ((ag & 0x01000100) >> 8);
    d = (rb & kLow) | (ag & kLow) << 8;
}

}  // namespace engine::packed
