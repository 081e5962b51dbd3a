#include "autoplay/FlingPlanner.hpp"

#include <algorithm>
#include <cmath>

namespace Tarvel::Autoplay {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr int kFollowThrough = 30;  // steps flown past a catch to see how close the aim was

using Outcome = FlingPrediction::Outcome;
}  // namespace

FlingPlanner::FlingPlanner(const FlingTuning& tuning)
    : _model(tuning), _grid(static_cast<size_t>(kAngles) * kRadii) {}

engine::Vec2 FlingPlanner::GridOffset(int angle, int radius, float maxDistance) {
    return GridOffset(static_cast<float>(angle), static_cast<float>(radius), maxDistance);
}

engine::Vec2 FlingPlanner::GridOffset(float angle, float radius, float maxDistance) {
    const float step = (maxDistance - kMinRadius) / static_cast<float>(kRadii - 1);
    const float a = (-90.0f + 360.0f * angle / kAngles) * kDegToRad;
    const float r = std::clamp(kMinRadius + step * radius, kMinRadius, maxDistance);
    return {r * std::cos(a), r * std::sin(a)};
}

float FlingPlanner::Margin(const FlingPrediction& p, float reach) const {
    const float aim = (reach - p.closest) / (reach / 3.0f);
    const float clear = p.clearance / kClearance;
    return std::clamp(std::min(aim, clear), 0.0f, 1.0f);
}

FlingPrediction FlingPlanner::Predict(const PlayView& view, engine::Vec2 release) const {
    FlingPrediction out;
    const int springSteps = _model.SpringSteps();
    const int lastStep = springSteps + _model.FlightSteps();
    const float reach = view.ball.radius + view.target.radius;
    const size_t blockCount = std::min(view.blocks.size(), static_cast<size_t>(kMaxBlocks));
    // Bounding radius of each block, for a cheap test before the exact one.
    std::array<float, kMaxBlocks> bound{};
    std::array<bool, kMaxBlocks> touching{};
    for (size_t i = 0; i < blockCount; ++i) bound[i] = view.blocks[i].halfSize.Length() + 0.02f;

    BallState ball{release, {}};
    SeenCircle shape = view.ball;
    bool onTarget = false;
    int caughtAt = -1;
    bool burst = false;
    // Contacts restart at the release and are first seen a step later; one that begins while the
    // spring still holds the ball counts for nothing, and a contact only begins once.
    for (int k = 1; k <= lastStep; ++k) {
        if (k <= springSteps) {
            _model.StepOnSpring(ball, view.anchor);
        } else {
            _model.StepFree(ball);
        }
        shape.centre = ball.position;
        const bool free = k >= springSteps;
        const float toTarget = (ball.position - view.target.centre).Length();
        if (free) out.closest = std::min(out.closest, toTarget);
        if (caughtAt >= 0) {
            if (k - caughtAt > kFollowThrough || toTarget > out.closest) break;
            continue;
        }
        for (size_t i = 0; i < blockCount && !burst; ++i) {
            const SeenBox& box = view.blocks[i];
            const bool near = (ball.position - box.centre).Length() < shape.radius + bound[i];
            const bool now = near && Touches(shape, box);
            if (free && near) out.clearance = std::min(out.clearance, Gap(shape, box));
            if (now && !touching[i] && free) {
                out.outcome = Outcome::Burst;
                out.step = k;
                burst = true;
            }
            touching[i] = now;
        }
        const bool now = toTarget - reach < 1e-5f;
        if (now && !onTarget && free) {
            if (burst) {
                out.catchAfterBurst = k;
            } else {
                out.outcome = Outcome::Catch;
                out.step = k;
            }
            caughtAt = k;
        }
        onTarget = now;
        // Falling past the target with nothing to lift it again.
        if (free && ball.velocity.y < 0 &&
            ball.position.y + shape.radius < view.target.centre.y - view.target.radius)
            break;
    }
    return out;
}

FlingPlan FlingPlanner::Plan(const PlayView& view) {
    const float maxDistance = _model.Tuning().maxDistance;
    const float reach = std::max(view.ball.radius + view.target.radius, 1e-3f);
    FlingPlan plan;
    bool haveMiss = false;
    // Keeps the best so far: any catch over any miss, then the wider margin, then the sooner catch;
    // among misses the nearest that bursts nothing.
    auto consider = [&](engine::Vec2 release, const FlingPrediction& p) {
        ++plan.flown;
        if (p.outcome == Outcome::Catch) {
            const float margin = Margin(p, reach);
            const bool better = !plan.catches || margin > plan.margin + 1e-4f ||
                                (margin > plan.margin - 1e-4f && p.step < plan.prediction.step);
            if (better) {
                plan.catches = true;
                plan.release = release;
                plan.prediction = p;
                plan.margin = margin;
            }
        } else if (!plan.catches) {
            // Without a catch: a burst just before the point beats any miss; then the nearest miss.
            const bool hopeful = p.outcome == Outcome::Burst && p.catchAfterBurst > 0;
            const FlingPrediction& b = plan.prediction;
            const bool bestHopeful = haveMiss && b.outcome == Outcome::Burst;
            bool better = false;
            if (hopeful) {
                better = !bestHopeful || p.catchAfterBurst - p.step < b.catchAfterBurst - b.step;
            } else if (p.outcome == Outcome::Miss && !bestHopeful) {
                better = !haveMiss || p.closest < b.closest;
            }
            if (better) {
                plan.release = release;
                plan.prediction = p;
                haveMiss = true;
            }
        }
    };
    for (int a = 0; a < kAngles; ++a) {
        for (int r = 0; r < kRadii; ++r) {
            const engine::Vec2 release = view.anchor + GridOffset(a, r, maxDistance);
            FlingPrediction& p = _grid[static_cast<size_t>(a) * kRadii + r];
            p = Predict(view, release);
            consider(release, p);
        }
    }
    // The catching band is narrow (a few degrees): look closer wherever a coarse fling came near
    // (bursts included: a finer aim may slip past the block), and beside it.
    auto near = [&](int a, int r) {
        const FlingPrediction& p = _grid[static_cast<size_t>((a + kAngles) % kAngles) * kRadii + r];
        return p.closest <= reach + kNear;
    };
    for (int a = 0; a < kAngles; ++a) {
        for (int r = 0; r < kRadii; ++r) {
            if (!near(a - 1, r) && !near(a, r) && !near(a + 1, r)) continue;
            for (int fa = 0; fa < kFineAngles; ++fa) {
                for (int fr = 0; fr < kFineRadii; ++fr) {
                    const float angle =
                        static_cast<float>(a) + (static_cast<float>(fa) + 0.5f) / kFineAngles - 0.5f;
                    const float radius =
                        static_cast<float>(r) + (static_cast<float>(fr) + 0.5f) / kFineRadii - 0.5f;
                    const engine::Vec2 release = view.anchor + GridOffset(angle, radius, maxDistance);
                    consider(release, Predict(view, release));
                }
            }
        }
    }
    if (!plan.catches && !haveMiss) plan.release = view.anchor + GridOffset(0, kRadii - 1, maxDistance);
    return plan;
}

}  // namespace Tarvel::Autoplay
