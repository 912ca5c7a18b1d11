#pragma once
// Seedable random numbers. One engine-wide stream decides a run, so that a seed replays
// it; cosmetic noise (sound variants, flash bursts, scatter) draws from its own stream,
// so however often a frame-timed effect draws, the run's numbers stay the same.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"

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
    // The stream for what only looks or sounds different; seeded with the run's stream.
    static RandomStream& Cosmetic();

private:
    static RandomStream& Run();
};

}  // namespace engine
