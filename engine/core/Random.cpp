/*
 * Seeds the shared generator and builds integer and sphere draws on it. Since all draws advance
 * one state, adding or reordering a draw changes every later result for the same seed.
 */
#include "engine/core/Random.hpp"

#include <chrono>

namespace engine {

namespace {
// The generator (Random.hpp) is seeded through splitmix64.
std::uint64_t g_seed = 0;

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Seeds at static initialisation; a later Seed call replaces it.
struct AutoSeed {
    AutoSeed() { Random::SeedFromClock(); }
} g_autoSeed;
}  // namespace

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    std::uint64_t x = seed;
    for (auto& s : state_) s = SplitMix(x);
}

void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::CurrentSeed() {
    return g_seed;
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - min);
    // With min 3 and maxExclusive 7 the span is 4, so a raw 10 gives 3 + 2 = 5.
    return min + static_cast<int>(Next() % span);
}

// Draws from the cube until a point falls in the sphere, about two tries on average, so the number
// of draws used varies.
Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (Vec3::Dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
