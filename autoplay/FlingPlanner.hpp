#pragma once
// Chooses where to drag the ball before letting go: every release point of a fixed grid around the
// anchor (angle by radius, out to the drag limit) is flown in the scratch model; the cells that catch
// or come near are flown again on a finer grid, and the release is taken whose fling catches the next
// anchor point with the widest margin: deepest through the point and furthest from the blocks, so a
// small error still catches. The grids are fixed, so a scene always gives the same choice.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "gameplay/FlingModel.hpp"
#include "gameplay/PlayView.hpp"

namespace Tarvel::Autoplay {

struct FlingPrediction {
    enum class Outcome : std::uint8_t { Miss, Catch, Burst };
    Outcome outcome = Outcome::Miss;
    int step = 0;  // physics step of the catch or the burst, counted from the release
    // Closest approach of the ball's centre to the target's centre in free flight, m.
    float closest = std::numeric_limits<float>::infinity();
    // Smallest gap between the ball and a block in free flight before the catch, m.
    float clearance = std::numeric_limits<float>::infinity();
    // After a burst the flight goes on as if the block were not there: the step at which the point
    // would have caught the ball (0 if never). A block right before the point may still let it catch.
    int catchAfterBurst = 0;
};

struct FlingPlan {
    bool catches = false;
    engine::Vec2 release;  // world point to drag the ball to, within the drag limit of the anchor
    FlingPrediction prediction;
    // 0 to 1: how deep the fling passes through the point and how far it keeps from the blocks,
    // whichever is tighter (1: at least a third of the way to the centre and kClearance off).
    float margin = 0.0f;
    int flown = 0;  // candidates flown for this plan
};

class FlingPlanner {
public:
    static constexpr int kAngles = 120;         // 3 degrees apart, the first straight below the anchor
    static constexpr int kRadii = 39;           // 0.25 m to 5 m, 0.125 m apart
    static constexpr float kMinRadius = 0.25f;  // m
    static constexpr int kFineAngles = 6;       // a coarse cell flown again 0.5 degrees apart...
    static constexpr int kFineRadii = 3;        // ...and about 0.04 m apart
    static constexpr float kNear = 1.5f;        // m beyond reach: a coarse miss this close is refined
    static constexpr float kClearance = 0.25f;  // m from every block counts as safely clear
    static constexpr int kMaxBlocks = 64;       // blocks beyond that many are not looked at

    explicit FlingPlanner(const FlingTuning& tuning);

    const FlingModel& Model() const { return _model; }

    // Flies one release (from rest at `release`) through the view.
    FlingPrediction Predict(const PlayView& view, engine::Vec2 release) const;
    // The best release of the grid; when none catches, the fling that bursts a block closest before
    // it would have caught, else the nearest miss.
    FlingPlan Plan(const PlayView& view);

    // Offset from the anchor of a coarse cell, or of a point inside one (fractions in [0, 1)).
    static engine::Vec2 GridOffset(int angle, int radius, float maxDistance);
    static engine::Vec2 GridOffset(float angle, float radius, float maxDistance);

private:
    float Margin(const FlingPrediction& p, float reach) const;

    FlingModel _model;
    std::vector<FlingPrediction> _grid;  // kAngles * kRadii, reused between plans
};

}  // namespace Tarvel::Autoplay
