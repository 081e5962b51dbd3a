/*
 * Brings a benchmark game to a late stage without playing every catch, with the ball at the size
 * those catches would have given it. Each frame run through `Frame` is followed by `Watch`, which
 * learns the ball's spawn scale and its growth per catch. Once the run has reached `climbed_` and
 * the ball hangs, `Reach` raises the stage count to one below the target and scales the ball to
 * match, leaving the last catch to be played.
 */
#include "bench/LateStage.hpp"

#include <cmath>
#include <string>

#include "core/GameDocument.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "gameplay/PlayerMove.hpp"

namespace bench {

namespace {
const std::string kPlayerTag = "Player";
constexpr double kScaleTolerance = 1e-3;  // float sums of many growths drift by far less
}  // namespace

LateStage::LateStage(GameSession& session, long long stage, long long climbed)
    : session_(session), stage_(stage), climbed_(climbed) {}

engine::SceneObject* LateStage::Ball() {
    if (!engine::HasRuntime()) return nullptr;
    engine::SceneObject* ball = engine::Objects::FindWithTag(kPlayerTag);
    if (!ball || !ball->ActiveInHierarchy() || ball->PendingDestroy()) return nullptr;
    return ball;
}

double LateStage::BallScale() {
    const engine::SceneObject* ball = Ball();
    return ball ? ball->GetTransform().LocalScale().x : 0.0;
}

bool LateStage::Hangs() const {
    const engine::SceneObject* ball = Ball();
    const auto* move = ball ? ball->GetComponent<Tarvel::PlayerMove>() : nullptr;
    return move && move->IsConnected() && !move->IsMove;
}

// With a spawn scale of 1.0 and a growth of 0.05, stage 41 gives 1.0 + 0.05 * 40 = 3.0.
double LateStage::ClimbedScale(long long stage) const {
    // The first stretch comes with the ball; every later stage is one catch more.
    return spawnScale_ + growth_ * static_cast<double>(stage - 1);
}

bool LateStage::Holds() const {
    const long long stage = session_.Stage();
    if (stage < stage_ || !Learned() || !Ball()) return false;
    return std::abs(BallScale() - ClimbedScale(stage)) < kScaleTolerance;
}

void LateStage::Watch() {
    engine::SceneObject* ball = Ball();
    const long long stage = session_.Stage();
    const double scale = ball ? ball->GetTransform().LocalScale().x : 0.0;
    if (ball && ball != ball_.Get()) {
        // Seen from its first frame: a ball is only ever caught after a fling, many frames on.
        spawnScale_ = scale;
        ball_ = ball;
        ballRegrown_ = false;
    } else if (ball && stage == lastStage_ + 1 && scale > lastScale_) {
        // Only a rise of exactly one stage on the same ball is measured; a longer jump would pass
        // several growths off as one.
        growth_ = scale - lastScale_;
    }
    lastScale_ = scale;
    lastStage_ = stage;
}

FrameSample LateStage::Frame(bool draw) {
    const FrameSample s = session_.Frame(draw);
    Watch();
    return s;
}

bool LateStage::Reach(long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (Holds()) return true;
        const long long stage = session_.Stage();
        // `Hangs` also guarantees a ball, which the unchecked `Ball()` below relies on.
        if (stage >= climbed_ && Learned() && Hangs()) {
            Tarvel::GameDocument& doc = Tarvel::GameDocument::Instance();
            if (stage < stage_ - 1) {
                doc.StageCount.SetValue(stage_ - 1);
                ++constructions_;
            }
            const long long now = doc.StageCount.Value();
            engine::Transform& ball = Ball()->GetTransform();
            const double want = ClimbedScale(now);
            if (std::abs(ball.LocalScale().x - want) >= kScaleTolerance) {
                // `stage` is the count from before the raise, so a ball scaled for a stage just
                // set is not counted as regrown.
                if (stage >= stage_ - 1) {  // a revived ball at the stage
                    ++regrown_;
                    ballRegrown_ = true;
                }
                // Grown as the catches grow it: the same on every axis.
                const auto by = static_cast<float>(want - ball.LocalScale().x);
                ball.SetLocalScale(ball.LocalScale() + engine::Vec3(by, by, by));
            }
            // Without this, the next `Watch` could take the scaling done here for a catch's
            // growth.
            lastScale_ = BallScale();
            lastStage_ = now;
            if (Holds()) return true;
        }
        Frame(false);
    }
    return Holds();
}

}  // namespace bench
