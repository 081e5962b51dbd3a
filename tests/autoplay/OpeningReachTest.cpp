// The opening stretch's next point must be within one fling of the first on any window the game
// may be played in: the width of the screen must not decide whether the first catch is possible.
#include <gtest/gtest.h>

#include "autoplay/FlingPlanner.hpp"
#include "autoplay/StageTuning.hpp"
#include "content/Tuning.hpp"
#include "scenes/SceneStage.hpp"

namespace {

using Tarvel::PlayView;
using Tarvel::Autoplay::FlingPlanner;
using Tarvel::Autoplay::FlingPrediction;

PlayView Opening(float x) {
    PlayView view;
    view.ball = {{0.0f, 0.0f}, content::tuning::kBallRadius};
    view.anchor = {0.0f, 0.0f};
    view.target = {{x, 4.0f}, content::tuning::kPointRadius};
    return view;
}

// Release points of the planner's coarse grid whose fling catches the point.
int CatchingReleases(const FlingPlanner& planner, float x) {
    int n = 0;
    for (int a = 0; a < FlingPlanner::kAngles; ++a) {
        for (int r = 0; r < FlingPlanner::kRadii; ++r) {
            const engine::Vec2 release = FlingPlanner::GridOffset(a, r, planner.Model().Tuning().maxDistance);
            n += planner.Predict(Opening(x), release).outcome == FlingPrediction::Outcome::Catch;
        }
    }
    return n;
}

TEST(OpeningReach, EveryWindowFrom4To3PortraitTo32To9LandscapeKeepsTheFirstPointCatchable) {
    FlingPlanner planner(Tarvel::Autoplay::StageFlingTuning());
    // The widest opening of the default window is the yardstick: at least a third as many releases
    // must catch anywhere in the range.
    const int yardstick = CatchingReleases(planner, 3.0f);
    ASSERT_GT(yardstick, 0);
    struct Window {
        int w, h;
    };
    for (const Window win : {Window{768, 1024}, Window{540, 960}, Window{1080, 2340}, Window{1024, 768},
                             Window{1920, 1080}, Window{2560, 1080}, Window{5120, 1440}}) {
        SCOPED_TRACE(testing::Message() << win.w << "x" << win.h);
        const auto range = Tarvel::SceneStage::OpeningRange(win.w, win.h, 0.0f);
        for (float x : {range.min, range.max}) {
            EXPECT_GE(3 * CatchingReleases(planner, x), yardstick) << "x = " << x;
        }
    }
}

}  // namespace
