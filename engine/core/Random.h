#pragma once
// Seedable random numbers. One engine-wide stream so that a seed replays a run.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max] (both ends reachable).
    static float Range(float min, float max);
    static float Value();  // [0, 1]
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static std::uint64_t NextU64();

private:
    static double Unit();  // [0, 1)
};

}  // namespace engine
