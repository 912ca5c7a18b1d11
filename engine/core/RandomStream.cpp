/*
 * Expands one 64-bit seed into four words of state and steps that state once per NextU64; ranges,
 * unit values and points are all derived from those raw draws. The number and order of calls
 * therefore matter, since one extra draw shifts what every later call returns.
 */
#include "engine/core/RandomStream.h"

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // SplitMix advances x on each call, so the four words differ; even seed 0 can't give an
    // all-zero state, which the generator would never leave.
    for (auto& v : s_) v = SplitMix(x);
}

std::uint64_t RandomStream::NextU64() {
    auto& s = s_;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result stays just below
// 1.
double RandomStream::Unit() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not move.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the span may not fit an int: -2000000000 to 2000000000 is
    // 4000000000.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextU64() % span));
}

float RandomStream::Range(float min, float max) {
    // 24 bits over 2^24 - 1: the largest draw, 16777215, gives exactly 1, which makes max
    // reachable.
    double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1ull << 24) - 1);  // [0,1]
    return static_cast<float>(min + (max - min) * u);
}

float RandomStream::Value() { return Range(0.f, 1.f); }

Vec2 RandomStream::InsideUnitCircle() {
    // Points outside the circle are thrown away and redrawn, which keeps the spread even but makes
    // the number of draws vary.
    for (;;) {
        float x = static_cast<float>(Unit() * 2 - 1), y = static_cast<float>(Unit() * 2 - 1);
        if (x * x + y * y <= 1) return {x, y};
    }
}

Vec3 RandomStream::InsideUnitSphere() {
    for (;;) {
        float x = static_cast<float>(Unit() * 2 - 1), y = static_cast<float>(Unit() * 2 - 1),
              z = static_cast<float>(Unit() * 2 - 1);
        if (x * x + y * y + z * z <= 1) return {x, y, z};
    }
}

}  // namespace engine
