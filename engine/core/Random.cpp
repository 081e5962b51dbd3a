#include "engine/core/Random.hpp"

#include <chrono>

#include "engine/core/Services.hpp"

namespace engine {

namespace {
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void SeedStreams(Random::State& state, std::uint64_t seed) {
    // One splitmix chain feeds both, so the two never start from the same state.
    std::uint64_t x = seed;
    state.layout.Seed(RandomStream::SplitMix(x));
    state.effects.Seed(RandomStream::SplitMix(x));
}

void SeedSession(Random::State& state, std::uint64_t seed) {
    state.seed = seed;
    state.runs = 0;
    state.runSeed = seed;
    SeedStreams(state, seed);
}
}  // namespace

Random::State::State() {
    SeedSession(*this, ClockSeed());
}

Random::State& Random::Current() {
    return Services::Get<State>();
}

void Random::Seed(std::uint64_t seed) {
    SeedSession(Current(), seed);
}

void Random::SeedFromClock() {
    Seed(ClockSeed());
}

std::uint64_t Random::CurrentSeed() {
    return Current().seed;
}

std::uint64_t Random::NextRunSeed() {
    const State& state = Current();
    // The session's seed and the run's number, mixed: neighbouring sessions share no runs.
    std::uint64_t x = state.seed ^ ((state.runs + 1) * 0xd1b54a32d192ed03ULL);
    return RandomStream::SplitMix(x);
}

void Random::BeginRun(std::uint64_t runSeed) {
    State& state = Current();
    ++state.runs;
    state.runSeed = runSeed;
    SeedStreams(state, runSeed);
}

std::uint64_t Random::RunSeed() {
    return Current().runSeed;
}

}  // namespace engine
