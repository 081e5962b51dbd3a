// The tuning of the ball, measured through the real input path: how high a fling goes and how soon
// the swing calms down.
#include <gtest/gtest.h>

#include <cstdio>

#include "SwingRig.hpp"

namespace {

using engine::Vec3;

class SwingTuning : public stagetest::SwingRig {};

TEST_F(SwingTuning, AFullDragStraightDownClearsTheHighestNextPointByTwo) {
    Hang();
    const float peak = PeakAfterFling({0, -5.0f, 0});
    std::printf("5 m drag straight down: peak %.2f m above the anchor\n", peak);
    EXPECT_GE(peak, 7.0f + 2.0f);
}

TEST_F(SwingTuning, ATwoUnitDragFallsShortOfTheLowestNextPoint) {
    Hang();
    const float peak = PeakAfterFling({0, -2.0f, 0});
    std::printf("2 m drag straight down: peak %.2f m above the anchor\n", peak);
    EXPECT_LT(peak, 5.0f);
}

TEST_F(SwingTuning, ASlantedFullDragStillReachesAPointTwoAside) {
    // The widest next point: 2 to the side and 7 up; a full drag down and away must get there.
    Hang();
    const float peak = PeakAfterFling({1.2f, -4.85f, 0});
    std::printf("5 m slanted drag: peak %.2f m above the anchor\n", peak);
    EXPECT_GE(peak, 7.0f);
}

TEST_F(SwingTuning, TheSwingAfterACatchSettlesWithinAFewSeconds) {
    Hang();
    // A catch hands over a ball still flying: here 8 m/s sideways and up.
    Body()->SetVelocity({7.0f, 4.0f});
    double calm = 0.0;
    for (int i = 0; i < 60 * 10; ++i) {
        Frames();
        if (Body()->Velocity().Length() > 0.2f) calm = rt.Time();
    }
    const double settle = calm - (rt.Time() - 10.0);
    std::printf("swing settles below 0.2 m/s after %.2f s\n", settle);
    EXPECT_LT(settle, 5.0);
    EXPECT_LT((BallPos() - Vec3(0, 0, 0)).Length(), 1.0f) << "it comes to rest just under its anchor";
}

}  // namespace
