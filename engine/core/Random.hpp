#pragma once
// The engine's random streams. The stage layout (rings, blocks, the colour each catch brings) draws
// from a stream of its own, so a run's seed gives the same stretches however the player plays; the
// effects (camera shake, burst directions, particles) draw from the other, as often as play makes
// them. Every run seeds both from its own seed (BeginRun); the session's seed (--seed, else the
// clock) seeds them before the first run and gives each run its seed. Their state belongs to the
// runtime: each runtime starts seeded from the clock unless Seed fixes it, so one runtime's draws
// never reach the next.
#include <cstdint>

#include "engine/core/RandomStream.hpp"

namespace engine {

class Random {
public:
    static RandomStream& Layout() { return Current().layout; }
    static RandomStream& Effects() { return Current().effects; }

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

    // The streams' state, one per runtime.
    struct State {
        State();
        std::uint64_t seed = 0;     // the session's
        std::uint64_t runs = 0;     // runs begun since Seed
        std::uint64_t runSeed = 0;  // the run in progress
        RandomStream layout;
        RandomStream effects;
    };

private:
    // The current runtime's state; a draw without a runtime is a broken contract.
    static State& Current();
};

}  // namespace engine
