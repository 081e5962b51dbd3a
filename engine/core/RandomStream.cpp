/*
 * Seeds a stream and shapes its raw draws into integers and points.
 */
#include "engine/core/RandomStream.hpp"

namespace engine {

std::uint64_t RandomStream::SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Four successive outputs differ, so even seed 0 avoids the all-zero state, where Next would
    // stick at 0.
    for (auto& s : state_) s = SplitMix(x);
}

int RandomStream::RangeInt(int min, int maxExclusive) {
    // An empty range uses no draw.
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - min);
    return min + static_cast<int>(Next() % span);
}

Vec3 RandomStream::InsideUnitSphere() {
    for (;;) {
        // Each rejected try uses up three draws.
        Vec3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (Vec3::Dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
