#pragma once
// Plays a Replay's input back into the runtime, where a script would run: the clock, the screen,
// focus, the network and the fingers held as they were before the run's first frame (Restore),
// then each frame's events at its start, and the recorded answers to the run's outside questions.
// The host's loop gives each frame the recorded real seconds (NextDelta). Reached through the runtime.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/automation/Replay.hpp"
#include "engine/core/System.hpp"

namespace engine {

class ReplayPlayer : public System {
public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The live player, or null.
    static ReplayPlayer* Current();

    const Replay& Recorded() const { return replay_; }

    // Between frames, before the run's first: the runtime's clock and the rest as the run began.
    void Restore();
    // The real seconds of the next frame to play; nothing once every frame has been played.
    std::optional<double> NextDelta() const;
    void BeginFrame() override;
    void LateUpdate() override;

    // The recorded answer to the next question of that name; `live` (and Diverged) when the
    // recording has none there.
    bool Decide(const std::string& name, bool live);
    // The game says the run ended, this frame, with `stages`.
    void EndRun(std::int64_t stages);

    bool Ended() const { return ended_; }
    std::int64_t Stages() const { return stages_; }
    std::int64_t FramesPlayed() const { return played_; }
    // The replayed run asked something the recording does not answer the same way.
    bool Diverged() const { return diverged_; }
    // Where that was, for a message.
    const std::string& Divergence() const { return divergence_; }

private:
    void Apply(const ReplayEvent& e);

    Replay replay_;
    bool restored_ = false;
    bool focused_ = true;
    std::int64_t played_ = 0;  // frames begun
    std::size_t nextEvent_ = 0;
    std::size_t nextDecision_ = 0;
    bool ended_ = false;
    std::int64_t stages_ = 0;
    bool diverged_ = false;
    std::string divergence_;
};

}  // namespace engine
