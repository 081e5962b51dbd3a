#include "engine/automation/Runs.hpp"

#include <optional>

#include "engine/automation/ReplayPlayer.hpp"
#include "engine/automation/ReplayRecorder.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Services.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
// The seed the next run of this runtime takes, when one was chosen (the day's).
struct NextSeed {
    std::optional<std::uint64_t> seed;
};
}  // namespace

void Runs::UseSeedForNextRun(std::uint64_t seed) {
    Services::Get<NextSeed>().seed = seed;
}

std::uint64_t Runs::Begin() {
    ReplayPlayer* player = ReplayPlayer::Current();
    std::optional<std::uint64_t>& next = Services::Get<NextSeed>().seed;
    std::uint64_t seed = player ? player->Recorded().seed : next.value_or(Random::NextRunSeed());
    if (!player) next.reset();
    Random::BeginRun(seed);
    // Every run in a world of its own: the same seed and input then play the same, whatever ran before.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Renew();
    if (ReplayRecorder* recorder = ReplayRecorder::Current(); recorder && !player) recorder->BeginRun(seed);
    return seed;
}

bool Runs::Decide(const std::string& name, bool live) {
    if (ReplayPlayer* player = ReplayPlayer::Current()) return player->Decide(name, live);
    if (ReplayRecorder* recorder = ReplayRecorder::Current()) recorder->Decide(name, live);
    return live;
}

void Runs::End(std::int64_t stages) {
    if (ReplayPlayer* player = ReplayPlayer::Current()) return player->EndRun(stages);
    if (ReplayRecorder* recorder = ReplayRecorder::Current()) recorder->EndRun(stages);
}

}  // namespace engine
