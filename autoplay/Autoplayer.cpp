/*
 * Plays the game by injecting touches for finger 0, driven once a frame by BeginFrame. Each frame
 * takes one path: lift a pressed button, work the menus, or pass the tracked ball to PlayBall,
 * whose phases run from Settling through Pressing, Dragging, Holding and Flying back to Settling.
 * Aim stores one plan just before the press, and the drag and release steer by it. World points
 * become touches in FingerTo, which needs a main camera.
 */
#include "autoplay/Autoplayer.hpp"

#include <algorithm>
#include <array>

#include "autoplay/UiLocator.hpp"
#include "core/Names.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Systems.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "gameplay/StageEyes.hpp"

namespace Tarvel::Autoplay {

namespace {
const std::string kPlayerTag = names::tag::kPlayer;
// In the order a player deals with them: an advertisement first, the revive, the result, the menu.
const std::string kAdClose = "AdCloseButton";
const std::string kReviveCircle = "ReviveCircleButton";
const std::array<std::string, 5> kButtons = {kAdClose, "ReviveButton", kReviveCircle, "RestartButton",
                                             "StartButton"};
// A freshly placed stretch gets its blocks a few frames after the ball appears.
constexpr int kFirstLookFrames = 20;
// The ball counts as at the release point within this distance, m.
constexpr float kAtRelease = 1e-3f;
// Frames to wait at the release point before letting go anyway, so a ball that cannot reach it
// does not keep the phase in Holding.
constexpr int kHoldLimit = 30;

enum FingerEvent { kDown, kMove };
}  // namespace

Autoplayer::Autoplayer(AutoplayerOptions options) : _options(options), _planner(options.tuning) {
    _view.blocks.reserve(FlingPlanner::kMaxBlocks);
}

Autoplayer::~Autoplayer() {
    if (engine::HasRuntime()) engine::Systems::Remove(this);
}

void Autoplayer::BeginFrame() {
    engine::Input* input = engine::Input::Current();
    if (!input || !engine::HasRuntime()) return;
    ++_frames;
    // A button press spans two frames: PlayMenus puts the finger down, and the next frame lifts it
    // at the same point before anything else is considered.
    if (_buttonHeld) {
        input->InjectUp(0, _buttonAt);
        _buttonHeld = false;
        return;
    }
    // A full-screen overlay (an advertisement) takes every touch until it is closed.
    if (input->ModalActive()) {
        PlayMenus();
        return;
    }
    engine::SceneObject* ball = _ball.Get();
    if (!ball || !ball->ActiveInHierarchy() || ball->PendingDestroy()) {
        // Menu presses use finger 0 too, so a drag whose ball has gone must end before PlayMenus
        // can press.
        if (_fingerDown) input->InjectUp(0);
        _fingerDown = false;
        _ball.Reset();
        ball = engine::Objects::FindWithTag(kPlayerTag);
        if (!ball) {
            _phase = Phase::Watching;
            PlayMenus();
            return;
        }
        _ball = ball;
        _phase = Phase::Watching;
    }
    PlayBall(*ball);
}

void Autoplayer::PlayBall(engine::SceneObject& ball) {
    engine::Input& input = *engine::Input::Current();
    const engine::Vec2 pos = ball.GetTransform().Position().XY();
    ++_phaseFrames;
    switch (_phase) {
        // Lasts a single call: it only stores the position from which Settling measures its first
        // speed.
        case Phase::Watching:
            _phase = Phase::Settling;
            _phaseFrames = 0;
            _stillFrames = 0;
            _lastBall = pos;
            break;
        case Phase::Settling: {
            const float dt = engine::Time::Delta();
            if (dt <= 0.0f) break;  // time stands still: nothing moves, nothing to judge
            const float speed = (pos - _lastBall).Length() / dt;
            _lastBall = pos;
            // While touches are switched off the ball is on its way; wait for the catch.
            if (!engine::TouchGestures::Get().Enabled()) {
                _stillFrames = 0;
                break;
            }
            // One fast frame restarts the count. A move of 0.004 m in 0.02 s is 0.2 m/s, below the
            // default 0.3, and counts as still.
            _stillFrames = speed < _options.settleSpeed ? _stillFrames + 1 : 0;
            const bool settled = _stillFrames >= _options.settleFrames && _phaseFrames >= kFirstLookFrames;
            // The limit takes effect only while touches are on, because the check above leaves
            // first.
            if (!settled && _phaseFrames < _options.settleLimit) break;
            if (!Aim(ball)) {
                _phaseFrames = 0;
                break;
            }
            // Without a camera the counters stay as they are, so the next frame aims and tries
            // again.
            if (!FingerTo(kDown, pos)) break;
            _dragFrom = pos;
            _phase = Phase::Pressing;
            _phaseFrames = 0;
            break;
        }
        case Phase::Pressing:
        case Phase::Dragging:
            if (!BallFollowsFinger(ball)) {
                // The press missed the ball (or the drag was lost): lift the finger and look again.
                if (_phase == Phase::Dragging || _phaseFrames > 2) {
                    // A press gets two frames to take hold and is given up in the third; a drag
                    // that loses the ball ends at once.
                    input.InjectUp(0);
                    _fingerDown = false;
                    _phase = Phase::Settling;
                    _phaseFrames = 0;
                    _stillFrames = 0;
                }
                break;
            }
            if (_phase == Phase::Pressing) {
                _phase = Phase::Dragging;
                _phaseFrames = 0;
            }
            {
                // The counter is 0 on the first drag frame, so with dragFrames at 10 the steps are
                // 0.1, 0.2 and so on to 1.0 on the tenth. A setting of zero or less jumps there in
                // one move.
                const float t = std::min(1.0f, static_cast<float>(_phaseFrames + 1) /
                                                   static_cast<float>(std::max(1, _options.dragFrames)));
                FingerTo(kMove, _dragFrom + (_plan.release - _dragFrom) * t);
                if (t >= 1.0f) {
                    _phase = Phase::Holding;
                    _phaseFrames = 0;
                }
            }
            break;
        case Phase::Holding:
            // The ball stands where the last update put it; let go once that is the release point.
            if ((pos - _plan.release).Length() < kAtRelease || _phaseFrames > kHoldLimit) {
                // Lifts at the last pixel sent, so the release itself adds no movement.
                input.InjectUp(0, _fingerPx);
                _fingerDown = false;
                ++_flings;
                if (_options.traceAims)
                    engine::Trace::Emit("autoplay", {{"what", "fling"}, {"x", pos.x}, {"y", pos.y}});
                _phase = Phase::Flying;
                _phaseFrames = 0;
            } else {
                // Sent again each frame, so the pixel is worked out afresh if the camera has
                // moved.
                FingerTo(kMove, _plan.release);
            }
            break;
        case Phase::Flying:
            // Touches come back on when a point catches the ball.
            if (_phaseFrames > 2 && engine::TouchGestures::Get().Enabled()) {
                // The first two frames after a release are ignored, so touches still on from the
                // drag are not taken for a catch.
                _phase = Phase::Settling;
                _phaseFrames = 0;
                _stillFrames = 0;
                _lastBall = pos;
            }
            break;
    }
}

bool Autoplayer::Aim(engine::SceneObject& ball) {
    // On failure the previous plan stays in place and the caller must not press.
    if (!LookAtStage(ball, _view)) return false;
    _plan = _planner.Plan(_view);
    if (_options.traceAims) {
        const engine::Vec2 offset = _plan.release - _view.anchor;
        engine::Trace::Emit("autoplay", {{"what", "aim"},
                                         {"dx", offset.x},
                                         {"dy", offset.y},
                                         {"catches", _plan.catches},
                                         {"margin", _plan.margin},
                                         {"blocks", _view.blocks.size()}});
    }
    return true;
}

void Autoplayer::PlayMenus() {
    // The wait for a shown button does not advance during the cooldown. With buttonDelay at 30, a
    // press in frame 0 is lifted in frame 1, the cooldown fills frames 2 to 31, and the next press
    // comes in frame 61 at the earliest.
    if (_buttonCooldown > 0) {
        --_buttonCooldown;
        return;
    }
    // Closing a rewarded video before it pays out forfeits the reward: sit through it.
    const bool videoPlaying = _videoStarted >= 0 && _frames - _videoStarted < _options.rewardFrames;
    // Holds back only while an overlay is up; if none appears, the buttons below are still tried.
    // With rewardFrames at 390, a video asked for in frame 1000 is left alone until frame 1390.
    if (videoPlaying && engine::Input::Current()->ModalActive()) return;
    for (const std::string& name : kButtons) {
        if (name == kReviveCircle && !_options.takeRevive) continue;
        engine::SceneObject* button = FindVisibleUi(name);
        if (!button) continue;
        // The first visible name in list order is the one that counts; when another takes its
        // place, the wait starts from zero.
        if (_seenButton != name) {
            _seenButton = name;
            _buttonShownFrames = 0;
        }
        // A player reads the panel before pressing.
        if (++_buttonShownFrames < _options.buttonDelay) return;
        engine::Vec2 at;
        if (!UiCentre(*button, &at)) return;
        engine::Input::Current()->InjectDown(0, at);
        _buttonHeld = true;
        _buttonAt = at;
        _buttonCooldown = _options.buttonDelay;
        if (name == kReviveCircle) _videoStarted = _frames;
        _seenButton.clear();
        ++_buttonPresses;
        return;
    }
    // No button is showing, so one that comes back must wait its full delay again.
    _seenButton.clear();
}

// Returns false, with nothing injected, only when there is no main camera. The vertical axis is
// flipped because touches and the camera's screen points count y from opposite edges.
bool Autoplayer::FingerTo(int eventKind, engine::Vec2 world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
    _fingerPx = engine::Screen::FlipY(s.XY());
    engine::Input& input = *engine::Input::Current();
    if (eventKind == kDown) {
        input.InjectDown(0, _fingerPx);
        _fingerDown = true;
    } else {
        input.InjectMove(0, _fingerPx);
    }
    return true;
}

bool Autoplayer::BallFollowsFinger(const engine::SceneObject& ball) {
    const auto* body = ball.GetComponent<engine::Rigidbody2D>();
    // A kinematic body is the sign that the finger holds the ball; a ball without a body counts as
    // not held.
    return body && body->IsKinematic();
}

}  // namespace Tarvel::Autoplay
