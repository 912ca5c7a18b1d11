#pragma once
// One stream of seedable random numbers (xoshiro256** seeded by splitmix64): small, fast
// and identical on every platform and compiler. Random holds the run's stream; whatever
// must not change what the run draws (cosmetic noise, a bot's own moods) keeps its own.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x5EEDu) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max] (both ends reachable).
    float Range(float min, float max);
    float Value();  // [0, 1]
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    std::uint64_t NextU64();

private:
    double Unit();  // [0, 1)
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace engine
