#pragma once
// One stream of uniform random draws over closed ranges (both ends possible). xoshiro256**: fast,
// well distributed and identical on every compiler, so a seed gives the same draws natively and on
// the web.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(std::uint64_t seed) { Seed(seed); }

    // The state from `seed` through splitmix64.
    void Seed(std::uint64_t seed);

    // Uniform over [min, max], both ends included. Inline: a catch's stretch draws a few hundred
    // of them in one frame.
    float Range(float min, float max) {
        const float v = min + (max - min) * Value();
        // Rounding must never step outside the closed range.
        if (min <= max) return v < min ? min : (v > max ? max : v);
        return v;
    }
    // Uniform over [0, 1].
    float Value() {
        // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
        const std::uint32_t bits = static_cast<std::uint32_t>(Next() >> 40);
        return static_cast<float>(bits) / 16777215.0f;
    }
    // Integer in [min, max) (exclusive upper bound, as for picking an index).
    int RangeInt(int min, int maxExclusive);
    // A point drawn uniformly from inside the unit sphere.
    Vec3 InsideUnitSphere();

    // splitmix64's step: advances `x` and returns the next well-mixed value.
    static std::uint64_t SplitMix(std::uint64_t& x);

private:
    std::uint64_t Next() {
        std::uint64_t* s = state_;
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
    std::uint64_t state_[4] = {};
};

}  // namespace engine
