#pragma once
// Records the run in progress as a Replay, from the frame it begins (BeginRun, called by the game
// as a run starts) to the frame it ends (EndRun). It runs first in every slot of the frame: each
// frame it keeps the frame's real seconds and input's events, and at its end the state the next
// frame starts from (the clock, the screen, focus, the network, the fingers held), so a run that
// begins mid-frame still starts from that frame's beginning. Reached through the runtime.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/Replay.hpp"
#include "engine/core/System.hpp"
#include "engine/input/Input.hpp"

namespace engine {

class ReplayRecorder : public System, public Input::Tap {
public:
    ReplayRecorder();
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The live recorder, or null.
    static ReplayRecorder* Current();

    void BeginFrame() override;
    void LateUpdate() override;
    void OnRaw(const Input::Raw& raw) override;

    // A run begins in the current frame with `seed`; an unfinished recording is dropped.
    void BeginRun(std::uint64_t seed);
    bool Recording() const { return recording_; }
    // An outside answer the run depends on, in this frame.
    void Decide(const std::string& name, bool value);
    // The run ends in this frame with `stages`: it becomes the last finished run, and `onFinished`
    // hears of it.
    void EndRun(std::int64_t stages);

    // The session's last finished run, if any.
    const std::optional<Replay>& LastRun() const { return last_; }
    void SetOnFinished(std::function<void(const Replay&)> onFinished) { onFinished_ = std::move(onFinished); }

private:
    struct State {
        std::int64_t frame = 0;
        double time = 0.0;
        double accumulator = 0.0;
        int width = 0, height = 0;
        bool focused = true;
        bool network = true;
        std::vector<std::pair<int, Vec2>> held;
    };
    void Capture(State& state);
    std::int64_t RunFrame() const { return replay_.Frames() - 1; }

    Input* tapped_ = nullptr;
    double frameDelta_ = 0.0;
    std::vector<ReplayEvent> frameEvents_;  // this frame's, before a run begins in it
    State before_;                          // at the end of the last frame
    State now_;
    bool recording_ = false;
    Replay replay_;
    std::optional<Replay> last_;
    std::function<void(const Replay&)> onFinished_;
};

}  // namespace engine
