/*
 * Records runs in such a way that one can start in the middle of a frame and still be complete.
 * BeginFrame notes the frame's delta, OnRaw collects its input, and LateUpdate takes a snapshot of
 * the clock, screen, focus, network and held fingers. This goes on with no run in progress,
 * because BeginRun builds frame 0 from the current frame's delta and events and takes the start
 * state from the previous snapshot. EndRun moves the finished run to last_ and calls the callback.
 */
#include "engine/automation/ReplayRecorder.hpp"

#include "engine/automation/BuildIdentity.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Systems.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
constexpr const char* kWindowPause = "window";  // the reason the renderer and `focus` pause for

// Leaves `frame` at 0; OnRaw sets it, since the right value depends on whether a run is being
// recorded.
ReplayEvent FromRaw(const Input::Raw& raw) {
    ReplayEvent e;
    e.finger = raw.finger;
    e.pos = raw.pos;
    e.hasPos = raw.hasPos;
    switch (raw.kind) {
        case Input::Raw::Down:
            e.kind = ReplayEvent::Kind::Down;
            break;
        case Input::Raw::Move:
            e.kind = ReplayEvent::Kind::Move;
            break;
        case Input::Raw::Up:
            e.kind = ReplayEvent::Kind::Up;
            break;
        case Input::Raw::Cancel:
            e.kind = ReplayEvent::Kind::Cancel;
            break;
        case Input::Raw::Back:
            e.kind = ReplayEvent::Kind::Back;
            // Back has no finger or position in the file. Resetting them to the defaults, which
            // Replay::Read leaves in place, makes the event compare equal after a round trip.
            e.finger = 0;
            e.pos = {};
            e.hasPos = true;
            break;
        case Input::Raw::Wheel:
            e.kind = ReplayEvent::Kind::Wheel;
            e.finger = 0;
            e.steps = raw.steps;
            break;
    }
    return e;
}
}  // namespace

ReplayRecorder::ReplayRecorder() {
    frameEvents_.reserve(64);
    before_.held.reserve(Replay::kMaxHeld);
    now_.held.reserve(Replay::kMaxHeld);
    if (Runtime::Exists()) {
        Systems::Provide(this);
        // Gives BeginRun a start state even when it is called before the first LateUpdate.
        Capture(before_);
    }
}

ReplayRecorder::~ReplayRecorder() {
    if (!Runtime::Exists()) return;
    // Removes the tap just from the Input this recorder put it on.
    if (Input* input = Input::Current(); input && input == tapped_) input->SetTap(nullptr);
    Systems::Withdraw(this);
}

ReplayRecorder* ReplayRecorder::Current() {
    return Runtime::Exists() ? Systems::Find<ReplayRecorder>() : nullptr;
}

void ReplayRecorder::Capture(State& state) {
    const Runtime& rt = Runtime::Current();
    state.frame = rt.FrameCount();
    state.time = rt.Time();
    state.accumulator = rt.Accumulator();
    state.width = Screen::Width();
    state.height = Screen::Height();
    state.focused = !rt.TimePausedFor(kWindowPause);
    state.network = rt.NetworkReachable();
    if (const Input* input = Input::Current()) {
        input->HeldFingers(state.held);
    } else {
        // The two states are reused in turn by the swap in LateUpdate, so fingers from an older
        // snapshot would otherwise remain.
        state.held.clear();
    }
}

void ReplayRecorder::BeginFrame() {
    // Input may come after this recorder; it is found (again) the first frame it is there.
    if (Input* input = Input::Current(); input != tapped_) {
        if (input) input->SetTap(this);
        tapped_ = input;
    }
    frameDelta_ = Runtime::Current().RealDelta();
    frameEvents_.clear();
    if (!recording_) return;
    // With recording_ off, EndRun returns at once: last_ keeps the earlier run and the callback is
    // not called.
    if (replay_.Frames() >= Replay::kMaxFrames) {
        // Longer than any file may be: the run is not kept.
        recording_ = false;
        return;
    }
    replay_.deltas.push_back(frameDelta_);
}

void ReplayRecorder::OnRaw(const Input::Raw& raw) {
    ReplayEvent e = FromRaw(raw);
    if (!recording_) {
        // Should a run begin later in this frame, this frame will be its frame 0.
        e.frame = 0;
        frameEvents_.push_back(e);
        return;
    }
    e.frame = RunFrame();
    // More events than any file may hold: the run is not kept, rather than kept without some.
    if (replay_.events.size() >= Replay::kMaxEvents) {
        recording_ = false;
        return;
    }
    replay_.events.push_back(e);
}

void ReplayRecorder::LateUpdate() {
    Capture(now_);
    if (recording_) {
        const std::int64_t f = RunFrame();
        // What changed this frame; a replay makes the change at the frame's start.
        if (now_.width != before_.width || now_.height != before_.height) {
            ReplayEvent e;
            e.frame = f;
            e.kind = ReplayEvent::Kind::Screen;
            e.width = now_.width;
            e.height = now_.height;
            replay_.events.push_back(e);
        }
        if (now_.focused != before_.focused) {
            ReplayEvent e;
            e.frame = f;
            e.kind = ReplayEvent::Kind::Focus;
            e.on = now_.focused;
            replay_.events.push_back(e);
        }
        if (now_.network != before_.network) {
            ReplayEvent e;
            e.frame = f;
            e.kind = ReplayEvent::Kind::Network;
            e.on = now_.network;
            replay_.events.push_back(e);
        }
    }
    // Done whether or not a run is being recorded, and after the comparisons that need the old
    // state. Swapping reuses both held lists instead of copying.
    std::swap(before_, now_);
}

// Has to come before this frame's LateUpdate: the swap there replaces before_, and the start state
// would then already hold this frame's changes. A run still being recorded is dropped.
void ReplayRecorder::BeginRun(std::uint64_t seed) {
    replay_ = Replay{};
    replay_.build = BuildIdentity();
    replay_.game = GameVersion();
    replay_.seed = seed;
    replay_.width = before_.width;
    replay_.height = before_.height;
    replay_.startFrame = before_.frame;
    replay_.startTime = before_.time;
    replay_.startAccumulator = before_.accumulator;
    replay_.focused = before_.focused;
    replay_.network = before_.network;
    for (const auto& [finger, pos] : before_.held) replay_.held.push_back({finger, pos});
    // Room for a few minutes of play, so recording seldom allocates in a frame.
    replay_.deltas.reserve(1 << 14);
    replay_.events.reserve(1 << 12);
    replay_.deltas.push_back(frameDelta_);
    replay_.events.insert(replay_.events.end(), frameEvents_.begin(), frameEvents_.end());
    recording_ = true;
}

// Past kMaxDecisions new answers are dropped while the run goes on being recorded.
void ReplayRecorder::Decide(const std::string& name, bool value) {
    if (!recording_ || replay_.decisions.size() >= Replay::kMaxDecisions) return;
    replay_.decisions.push_back({RunFrame(), name, value});
}

void ReplayRecorder::EndRun(std::int64_t stages) {
    if (!recording_) return;
    recording_ = false;
    replay_.stages = stages;
    last_ = std::move(replay_);
    // The move leaves replay_ with unspecified contents, so it is replaced. The callback comes
    // last, when recording_, last_ and replay_ are settled.
    replay_ = Replay{};
    if (onFinished_) onFinished_(*last_);
}

}  // namespace engine
