#include "engine/core/Random.hpp"

#include <chrono>

namespace engine {

namespace {
// xoshiro256** with a splitmix64 seeder: fast, well distributed and identical on every compiler.
std::uint64_t g_state[4];
std::uint64_t g_seed = 0;

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct AutoSeed {
    AutoSeed() { Random::SeedFromClock(); }
} g_autoSeed;
}  // namespace

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    std::uint64_t x = seed;
    for (auto& s : g_state) s = SplitMix(x);
}

void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::CurrentSeed() { return g_seed; }

std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    const std::uint32_t bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding must never step outside the closed range.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v;
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - min);
    return min + static_cast<int>(Next() % span);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (Vec3::Dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
