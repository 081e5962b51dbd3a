#include "autoplay/Autoplayer.hpp"

#include <algorithm>
#include <array>

#include "autoplay/UiLocator.hpp"
#include "core/Names.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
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
constexpr int kHoldLimit = 30;

enum FingerEvent { kDown, kMove };
}  // namespace

Autoplayer::Autoplayer(AutoplayerOptions options) : options_(options), planner_(options.tuning) {
    view_.blocks.reserve(FlingPlanner::kMaxBlocks);
}

Autoplayer::~Autoplayer() {
    if (engine::Runtime::Exists()) engine::Runtime::Current().RemoveSystem(this);
}

void Autoplayer::BeginFrame() {
    engine::Input* input = engine::Input::Current();
    if (!input || !engine::Runtime::Exists()) return;
    ++frames_;
    if (buttonHeld_) {
        input->InjectUp(0, buttonAt_);
        buttonHeld_ = false;
        return;
    }
    // A full-screen overlay (an advertisement) takes every touch until it is closed.
    if (input->ModalActive()) {
        PlayMenus();
        return;
    }
    engine::SceneObject* ball = ball_.Get();
    if (!ball || !ball->ActiveInHierarchy() || ball->PendingDestroy()) {
        if (fingerDown_) input->InjectUp(0);
        fingerDown_ = false;
        ball_.Reset();
        ball = engine::Runtime::Current().FindWithTag(kPlayerTag);
        if (!ball) {
            phase_ = Phase::Watching;
            PlayMenus();
            return;
        }
        ball_ = ball;
        phase_ = Phase::Watching;
    }
    PlayBall(*ball);
}

void Autoplayer::PlayBall(engine::SceneObject& ball) {
    engine::Input& input = *engine::Input::Current();
    const engine::Vec2 pos = ball.GetTransform().Position().XY();
    ++phaseFrames_;
    switch (phase_) {
        case Phase::Watching:
            phase_ = Phase::Settling;
            phaseFrames_ = 0;
            stillFrames_ = 0;
            lastBall_ = pos;
            break;
        case Phase::Settling: {
            const float dt = engine::Runtime::Current().DeltaTime();
            if (dt <= 0.0f) break;  // time stands still: nothing moves, nothing to judge
            const float speed = (pos - lastBall_).Length() / dt;
            lastBall_ = pos;
            // While touches are switched off the ball is on its way; wait for the catch.
            if (!engine::TouchGestures::Get().Enabled()) {
                stillFrames_ = 0;
                break;
            }
            stillFrames_ = speed < options_.settleSpeed ? stillFrames_ + 1 : 0;
            const bool settled = stillFrames_ >= options_.settleFrames && phaseFrames_ >= kFirstLookFrames;
            if (!settled && phaseFrames_ < options_.settleLimit) break;
            if (!Aim(ball)) {
                phaseFrames_ = 0;
                break;
            }
            if (!FingerTo(kDown, pos)) break;
            dragFrom_ = pos;
            phase_ = Phase::Pressing;
            phaseFrames_ = 0;
            break;
        }
        case Phase::Pressing:
        case Phase::Dragging:
            if (!BallFollowsFinger(ball)) {
                // The press missed the ball (or the drag was lost): lift the finger and look again.
                if (phase_ == Phase::Dragging || phaseFrames_ > 2) {
                    input.InjectUp(0);
                    fingerDown_ = false;
                    phase_ = Phase::Settling;
                    phaseFrames_ = 0;
                    stillFrames_ = 0;
                }
                break;
            }
            if (phase_ == Phase::Pressing) {
                phase_ = Phase::Dragging;
                phaseFrames_ = 0;
            }
            {
                const float t = std::min(1.0f, static_cast<float>(phaseFrames_ + 1) /
                                                   static_cast<float>(std::max(1, options_.dragFrames)));
                FingerTo(kMove, dragFrom_ + (plan_.release - dragFrom_) * t);
                if (t >= 1.0f) {
                    phase_ = Phase::Holding;
                    phaseFrames_ = 0;
                }
            }
            break;
        case Phase::Holding:
            // The ball stands where the last update put it; let go once that is the release point.
            if ((pos - plan_.release).Length() < kAtRelease || phaseFrames_ > kHoldLimit) {
                input.InjectUp(0, fingerPx_);
                fingerDown_ = false;
                ++flings_;
                if (options_.traceAims)
                    engine::Trace::Emit("autoplay", {{"what", "fling"}, {"x", pos.x}, {"y", pos.y}});
                phase_ = Phase::Flying;
                phaseFrames_ = 0;
            } else {
                FingerTo(kMove, plan_.release);
            }
            break;
        case Phase::Flying:
            // Touches come back on when a point catches the ball.
            if (phaseFrames_ > 2 && engine::TouchGestures::Get().Enabled()) {
                phase_ = Phase::Settling;
                phaseFrames_ = 0;
                stillFrames_ = 0;
                lastBall_ = pos;
            }
            break;
    }
}

bool Autoplayer::Aim(engine::SceneObject& ball) {
    if (!LookAtStage(ball, view_)) return false;
    plan_ = planner_.Plan(view_);
    if (options_.traceAims) {
        const engine::Vec2 offset = plan_.release - view_.anchor;
        engine::Trace::Emit("autoplay", {{"what", "aim"},
                                         {"dx", offset.x},
                                         {"dy", offset.y},
                                         {"catches", plan_.catches},
                                         {"margin", plan_.margin},
                                         {"blocks", view_.blocks.size()}});
    }
    return true;
}

void Autoplayer::PlayMenus() {
    if (buttonCooldown_ > 0) {
        --buttonCooldown_;
        return;
    }
    // Closing a rewarded video before it pays out forfeits the reward: sit through it.
    const bool videoPlaying = videoStarted_ >= 0 && frames_ - videoStarted_ < options_.rewardFrames;
    if (videoPlaying && engine::Input::Current()->ModalActive()) return;
    for (const std::string& name : kButtons) {
        if (name == kReviveCircle && !options_.takeRevive) continue;
        engine::SceneObject* button = FindVisibleUi(name);
        if (!button) continue;
        if (seenButton_ != name) {
            seenButton_ = name;
            buttonShownFrames_ = 0;
        }
        // A player reads the panel before pressing.
        if (++buttonShownFrames_ < options_.buttonDelay) return;
        engine::Vec2 at;
        if (!UiCentre(*button, &at)) return;
        engine::Input::Current()->InjectDown(0, at);
        buttonHeld_ = true;
        buttonAt_ = at;
        buttonCooldown_ = options_.buttonDelay;
        if (name == kReviveCircle) videoStarted_ = frames_;
        seenButton_.clear();
        ++buttonPresses_;
        return;
    }
    seenButton_.clear();
}

bool Autoplayer::FingerTo(int eventKind, engine::Vec2 world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
    fingerPx_ = engine::Screen::FlipY(s.XY());
    engine::Input& input = *engine::Input::Current();
    if (eventKind == kDown) {
        input.InjectDown(0, fingerPx_);
        fingerDown_ = true;
    } else {
        input.InjectMove(0, fingerPx_);
    }
    return true;
}

bool Autoplayer::BallFollowsFinger(const engine::SceneObject& ball) {
    const auto* body = ball.GetComponent<engine::Rigidbody2D>();
    return body && body->IsKinematic();
}

}  // namespace Tarvel::Autoplay
