#pragma once
// The engine's one random generator: uniform draws over closed ranges (both ends possible).
// Seeded from the clock unless Seed (or --seed) fixes it, so a seed gives the same run every time.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    // Uniform over [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform over [0, 1].
    static float Value();
    // Integer in [min, max) (exclusive upper bound, as for picking an index).
    static int RangeInt(int min, int maxExclusive);
    // A point drawn uniformly from inside the unit sphere.
    static Vec3 InsideUnitSphere();
    static std::uint64_t CurrentSeed();

private:
    static std::uint64_t Next();
};

}  // namespace engine
