/*
 * Plays a recorded run into the live runtime, one frame at a time. Restore has to come first,
 * because BeginFrame does nothing until it has run; then the host takes a delta from NextDelta,
 * and BeginFrame applies that frame's events to the input, the screen or the runtime. Events and
 * decisions have separate cursors that move forward through the recording. Decide answers the
 * run's questions from it and notes where the two part.
 */
#include "engine/automation/ReplayPlayer.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Systems.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
// The same pause reason ReplayRecorder reads focus from, so a focus change put back here means
// what it meant when recorded.
constexpr const char* kWindowPause = "window";

// Asks the renderer first; with no renderer, or when Resize returns false, the size is set
// directly.
void SetScreen(int width, int height) {
    if (Renderer* r = Renderer::Current(); r && r->Resize(width, height)) return;
    Screen::SetSize(width, height);
}
}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {
    if (Runtime::Exists()) Systems::Provide(this);
}

ReplayPlayer::~ReplayPlayer() {
    if (Runtime::Exists()) Systems::Withdraw(this);
}

ReplayPlayer* ReplayPlayer::Current() {
    return Runtime::Exists() ? Systems::Find<ReplayPlayer>() : nullptr;
}

void ReplayPlayer::Restore() {
    Runtime& rt = Runtime::Current();
    restored_ = true;
    rt.RestoreClock(replay_.startFrame, replay_.startTime, replay_.startAccumulator);
    SetScreen(replay_.width, replay_.height);
    focused_ = replay_.focused;
    rt.SetTimePaused(kWindowPause, !focused_);
    rt.SetNetworkReachable(replay_.network);
    if (Input* input = Input::Current()) {
        for (const Replay::Held& h : replay_.held) input->RestoreHeld(h.finger, h.pos);
    }
}

// Does not advance: until BeginFrame runs, repeated calls give the same delta.
std::optional<double> ReplayPlayer::NextDelta() const {
    if (played_ >= replay_.Frames()) return std::nullopt;
    return replay_.deltas[static_cast<std::size_t>(played_)];
}

void ReplayPlayer::BeginFrame() {
    // The frames before the run (the game getting ready) are not the recording's.
    if (!restored_ || played_ >= replay_.Frames()) return;
    // From here until the next frame begins, the current frame is played_ - 1, which Decide relies
    // on.
    const std::int64_t frame = played_++;
    // Looks at just the next event, so one out of order would hold up those behind it;
    // Replay::Read enforces the order.
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frame) {
        Apply(replay_.events[nextEvent_++]);
    }
}

void ReplayPlayer::Apply(const ReplayEvent& e) {
    Input* input = Input::Current();
    switch (e.kind) {
        case ReplayEvent::Kind::Down:
            if (input) input->Inject({Input::Raw::Down, e.finger, e.pos, true});
            break;
        case ReplayEvent::Kind::Move:
            if (input) input->Inject({Input::Raw::Move, e.finger, e.pos, true});
            break;
        case ReplayEvent::Kind::Up:
            if (input) input->Inject({Input::Raw::Up, e.finger, e.hasPos ? e.pos : Vec2{}, e.hasPos});
            break;
        case ReplayEvent::Kind::Cancel:
            if (input) input->Inject({Input::Raw::Cancel, e.finger, e.hasPos ? e.pos : Vec2{}, e.hasPos});
            break;
        case ReplayEvent::Kind::Back:
            if (input) input->Inject({Input::Raw::Back, 0, {}, false});
            break;
        case ReplayEvent::Kind::Wheel:
            if (input) input->Inject({Input::Raw::Wheel, 0, e.pos, true, e.steps});
            break;
        case ReplayEvent::Kind::Screen:
            SetScreen(e.width, e.height);
            break;
        case ReplayEvent::Kind::Focus:
            focused_ = e.on;
            Runtime::Current().SetTimePaused(kWindowPause, !e.on);
            break;
        case ReplayEvent::Kind::Network:
            Runtime::Current().SetNetworkReachable(e.on);
            break;
    }
}

void ReplayPlayer::LateUpdate() {
    // A window the replay is watched in may lose focus; the run's own focus decides its time.
    if (restored_) Runtime::Current().SetTimePaused(kWindowPause, !focused_);
}

bool ReplayPlayer::Decide(const std::string& name, bool live) {
    const std::int64_t frame = played_ - 1;
    // Tests just the next recorded answer. A different name leaves it unconsumed and returns
    // `live`; the right name in the wrong frame (recorded in 300, asked in 301) still returns the
    // recorded value but marks the divergence. The first divergence is the one kept.
    if (nextDecision_ < replay_.decisions.size() && replay_.decisions[nextDecision_].name == name) {
        const ReplayDecision& d = replay_.decisions[nextDecision_++];
        if (d.frame != frame && !diverged_) {
            diverged_ = true;
            divergence_ = "'" + name + "' asked in frame " + std::to_string(frame) + ", recorded in frame " +
                          std::to_string(d.frame);
        }
        return d.value;
    }
    if (!diverged_) {
        diverged_ = true;
        divergence_ = "'" + name + "' asked in frame " + std::to_string(frame) + ", not in the recording";
    }
    return live;
}

void ReplayPlayer::EndRun(std::int64_t stages) {
    // The first call wins; later ones change nothing.
    if (ended_) return;
    ended_ = true;
    stages_ = stages;
}

}  // namespace engine
