#pragma once
// One row of a one-coloured textured triangle (a turned sprite, a particle): the texel at
// each 16.16 fixed-point position, times the colour, blended onto the row. A filtered span
// that stays inside its texture has a second form that keeps a pixel's four channels in
// the 16-bit lanes of one SSE2 register from the filter to the blend; it gives exactly the
// pixels of the plain form (a turning banner is most of its frame's cost).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PackedPixels.h"

namespace engine::span {

// The texel at a fixed-point position, bilinear when smooth (the weights in 1/256),
// clamped to the texture only where the span may reach past it.
template <bool kSmooth, bool kClamp>
std::uint32_t Sample(const std::uint32_t* px, int tw, int th, std::int64_t fu, std::int64_t fv) {
    const std::int64_t iu = fu >> 16, iv = fv >> 16;
    int xa = static_cast<int>(iu), ya = static_cast<int>(iv), xb = xa + 1, yb = ya + 1;
    if (kClamp) {
        xa = static_cast<int>(std::clamp<std::int64_t>(iu, 0, tw - 1));
        ya = static_cast<int>(std::clamp<std::int64_t>(iv, 0, th - 1));
        xb = static_cast<int>(std::clamp<std::int64_t>(iu + 1, 0, tw - 1));
        yb = static_cast<int>(std::clamp<std::int64_t>(iv + 1, 0, th - 1));
    }
    const std::uint32_t* top = px + static_cast<size_t>(ya) * tw;
    if (!kSmooth) return top[xa];
    const std::uint32_t* bottom = px + static_cast<size_t>(yb) * tw;
    const auto wx = static_cast<std::uint32_t>(fu >> 8 & 0xff), wy = static_cast<std::uint32_t>(fv >> 8 & 0xff);
    return packed::Lerp(packed::Lerp(top[xa], top[xb], wx), packed::Lerp(bottom[xa], bottom[xb], wx), wy);
}

// Pixels x0..x1 of row; the texel position starts at (fu, fv) and steps by (stepU, stepV).
// Without a texture (px null) the colour alone is drawn.
template <bool kSmooth, bool kClamp>
void Plain(std::uint32_t* row, int x0, int x1, std::int64_t fu, std::int64_t fv, std::int64_t stepU,
           std::int64_t stepV, std::uint32_t colour, const std::uint32_t* px, int tw, int th, bool additive) {
    const bool plain = colour == 0xffffffffu;  // a white opaque colour leaves the texel as is
    for (int x = x0; x <= x1; ++x, fu += stepU, fv += stepV) {
        std::uint32_t out = px ? Sample<kSmooth, kClamp>(px, tw, th, fu, fv) : colour;
        if (!out) continue;
        if (px && !plain) out = packed::MulChannels(out, colour);
        if (additive)
            packed::Add(row[x], out);
        else
            packed::Over(row[x], out);
    }
}

// The filtered span inside its texture (every texel read and the one right of and below it
// lie in the texture): the same arithmetic as Plain<true, false>.
inline void SmoothInside(std::uint32_t* row, int x0, int x1, std::int64_t fu, std::int64_t fv, std::int64_t stepU,
                         std::int64_t stepV, std::uint32_t colour, const std::uint32_t* px, int tw, int th,
                         bool additive) {
#if defined(__SSE2__)
    (void)th;  // inside: never clamped
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(colour)), zero);
    const __m128i half = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
    const bool plain = colour == 0xffffffffu;
    // x / 255 rounded, lane by lane, for x up to 255 * 255 (as packed::Mul255 does it).
    auto div255 = [&](__m128i x) {
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (int x = x0; x <= x1; ++x, fu += stepU, fv += stepV) {
        const std::uint32_t* top = px + static_cast<size_t>(fv >> 16) * tw + static_cast<size_t>(fu >> 16);
        const auto wx = static_cast<short>(fu >> 8 & 0xff), wy = static_cast<short>(fv >> 8 & 0xff);
        // Two texels a row, each in four lanes: the left one weighed by 256 - wx, the right by wx.
        const __m128i wxs = _mm_set_epi16(wx, wx, wx, wx, static_cast<short>(256 - wx), static_cast<short>(256 - wx),
                                          static_cast<short>(256 - wx), static_cast<short>(256 - wx));
        __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero), wxs);
        __m128i b = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + tw)), zero), wxs);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_si128(t, 8)), 8);
        b = _mm_srli_epi16(_mm_add_epi16(b, _mm_srli_si128(b, 8)), 8);
        __m128i c = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(256 - wy))),
                                                 _mm_mullo_epi16(b, _mm_set1_epi16(wy))),
                                   8);
        if (!plain) c = div255(_mm_mullo_epi16(c, tint));
        const auto out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c, zero)));
        if (!out) continue;
        const __m128i dest = _mm_cvtsi32_si128(static_cast<int>(row[x]));
        if (additive) {
            row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(dest, _mm_cvtsi32_si128(static_cast<int>(out)))));
            continue;
        }
        const std::uint32_t a = out >> 24;
        if (a == 0) continue;
        if (a == 255) {
            row[x] = out;
            continue;
        }
        const __m128i keep = _mm_sub_epi16(full, _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)));
        const __m128i under = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), keep));
        row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(c, under), zero)));
    }
#else
    Plain<true, false>(row, x0, x1, fu, fv, stepU, stepV, colour, px, tw, th, additive);
#endif
}

}  // namespace engine::span
