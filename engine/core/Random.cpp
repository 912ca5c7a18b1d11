/*
 * Forwards static calls to one of two function-local streams, each built with a fixed seed on
 * first use, so drawing works before Seed is called.
 */
#include "engine/core/Random.h"

namespace engine {

RandomStream& Random::Run() {
    static RandomStream stream;
    return stream;
}

RandomStream& Random::Cosmetic() {
    static RandomStream stream(0xC05Eu);
    return stream;
}

void Random::Seed(std::uint64_t seed) {
    Run().Seed(seed);
    // The xor starts this stream elsewhere from the same seed, so one number replays both without
    // their sequences matching.
    Cosmetic().Seed(seed ^ 0xC05E71C5ull);
}

std::uint64_t Random::CurrentSeed() { return Run().seed(); }
int Random::Range(int minInclusive, int maxExclusive) { return Run().Range(minInclusive, maxExclusive); }
float Random::Range(float min, float max) { return Run().Range(min, max); }
float Random::Value() { return Run().Value(); }
Vec2 Random::InsideUnitCircle() { return Run().InsideUnitCircle(); }
Vec3 Random::InsideUnitSphere() { return Run().InsideUnitSphere(); }
std::uint64_t Random::NextU64() { return Run().NextU64(); }

}  // namespace engine
