#include "engine/core/Random.hpp"

#include <chrono>

namespace engine {

namespace {
std::uint64_t g_seed = 0;     // the session's
std::uint64_t g_runs = 0;     // runs begun since Seed
std::uint64_t g_runSeed = 0;  // the run in progress

struct AutoSeed {
    AutoSeed() { Random::SeedFromClock(); }
} g_autoSeed;
}  // namespace

void Random::SeedStreams(std::uint64_t seed) {
    // One splitmix chain feeds both, so the two never start from the same state.
    std::uint64_t x = seed;
    layout_.Seed(RandomStream::SplitMix(x));
    effects_.Seed(RandomStream::SplitMix(x));
}

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    g_runs = 0;
    g_runSeed = seed;
    SeedStreams(seed);
}

void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::CurrentSeed() {
    return g_seed;
}

std::uint64_t Random::NextRunSeed() {
    // The session's seed and the run's number, mixed: neighbouring sessions share no runs.
    std::uint64_t x = g_seed ^ ((g_runs + 1) * 0xd1b54a32d192ed03ULL);
    return RandomStream::SplitMix(x);
}

void Random::BeginRun(std::uint64_t runSeed) {
    ++g_runs;
    g_runSeed = runSeed;
    SeedStreams(runSeed);
}

std::uint64_t Random::RunSeed() {
    return g_runSeed;
}

}  // namespace engine
