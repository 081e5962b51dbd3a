#pragma once
// The engine's one random generator: uniform draws over closed ranges (both ends possible).
// Its state belongs to the runtime: each runtime starts seeded from the clock unless Seed (or
// --seed) fixes it, so a seed gives the same run every time and one run's draws never reach the next.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    // Uniform over [min, max], both ends included. Inline, as the draws below: a catch's stretch
    // draws a few hundred of them in one frame.
    static float Range(float min, float max) {
        const float v = min + (max - min) * Value();
        // Rounding must never step outside the closed range.
        if (min <= max) return v < min ? min : (v > max ? max : v);
        return v;
    }
    // Uniform over [0, 1].
    static float Value() {
        // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
        const std::uint32_t bits = static_cast<std::uint32_t>(Next() >> 40);
        return static_cast<float>(bits) / 16777215.0f;
    }
    // Integer in [min, max) (exclusive upper bound, as for picking an index).
    static int RangeInt(int min, int maxExclusive);
    // A point drawn uniformly from inside the unit sphere.
    static Vec3 InsideUnitSphere();
    static std::uint64_t CurrentSeed();

    // The generator's state, one per runtime.
    struct State {
        State();
        std::uint64_t seed = 0;
        std::uint64_t s[4] = {};
    };

private:
    // The current runtime's state; a draw without a runtime is a broken contract.
    static State& Current();
    // xoshiro256**: fast, well distributed and identical on every compiler.
    static std::uint64_t Next() {
        std::uint64_t* s = Current().s;
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
};

}  // namespace engine
