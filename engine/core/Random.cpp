#include "engine/core/Random.hpp"

#include <chrono>

#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
// The generator (Random.hpp) is seeded through splitmix64.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void SeedState(Random::State& state, std::uint64_t seed) {
    state.seed = seed;
    std::uint64_t x = seed;
    for (auto& s : state.s) s = SplitMix(x);
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

Random::State::State() {
    SeedState(*this, ClockSeed());
}

Random::State& Random::Current() {
    return Runtime::Current().Service<State>();
}

void Random::Seed(std::uint64_t seed) {
    SeedState(Current(), seed);
}

void Random::SeedFromClock() {
    Seed(ClockSeed());
}

std::uint64_t Random::CurrentSeed() {
    return Current().seed;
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
