#pragma once
// The engine's random streams. The stage layout (rings, blocks, the colour each catch brings) draws
// from a stream of its own, so a run's seed gives the same stretches however the player plays; the
// effects (camera shake, burst directions, particles) draw from the other, as often as play makes
// them. Every run seeds both from its own seed (BeginRun); the session's seed (--seed, else the
// clock) seeds them before the first run and gives each run its seed.
#include <cstdint>

#include "engine/core/RandomStream.hpp"

namespace engine {

class Random {
public:
    static RandomStream& Layout() { return layout_; }
    static RandomStream& Effects() { return effects_; }

    // The session's seed: both streams start from it and the runs' seeds follow from it.
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    static std::uint64_t CurrentSeed();

    // The seed of the session's next run (the first, second... after Seed), without starting it.
    static std::uint64_t NextRunSeed();
    // Starts a run: both streams are seeded from `runSeed`, and the next run's seed moves on.
    static void BeginRun(std::uint64_t runSeed);
    // The seed of the run in progress (the session's seed before the first run).
    static std::uint64_t RunSeed();

private:
    static void SeedStreams(std::uint64_t seed);
    static inline RandomStream layout_;
    static inline RandomStream effects_;
};

}  // namespace engine
