// The play scene's camera around a miss: it rises with a ball flung high, comes back down with it,
// lets it fall out of the bottom and holds on the last anchor's view until the run is over.
#include <gtest/gtest.h>

#include <algorithm>

#include "StageFixture.hpp"

namespace {

using engine::Vec3;

class StretchFramingTest : public stagetest::StageFixture {
protected:
    Vec3 Cam() const { return engine::Camera::Main()->GetTransform().Position(); }
};

TEST_F(StretchFramingTest, AMissedBallIsLetGoBelowAndTheViewHoldsOnTheLastAnchor) {
    LoadStage(true, false);
    // The next point moved out of the ball's way, so the fling below misses it.
    const Vec3 next = NextPos();
    doc._nxtPoint->GetTransform().SetPosition(
        {next.x + (next.x >= PrePos().x ? 3.0f : -3.0f), next.y, next.z});
    RunFor(1.5);
    const Vec3 hanging = Cam();
    const float halfHeight = engine::Camera::Main()->orthographicSize;
    // Straight down and hard: the ball flies far above the next point and falls back past the anchor.
    Fling({0, -5.0f, 0});
    float highest = hanging.y;
    bool leftView = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            highest = std::max(highest, Cam().y);
            EXPECT_GE(Cam().y, hanging.y - 1e-3f) << "the view sank below the stretch after the ball";
            if (Ball() && BallPos().y < Cam().y - halfHeight - 0.5f) leftView = true;
            return FirstValueTime("IsGameOver", true) >= 0.0;
        },
        6.0));
    EXPECT_GT(highest, hanging.y + 2.0f) << "the view should rise with a ball flung high";
    EXPECT_TRUE(leftView) << "the ball should have fallen out of the bottom";
    EXPECT_NEAR(Cam().x, hanging.x, 0.05f);
    EXPECT_NEAR(Cam().y, hanging.y, 0.05f) << "back on the last anchor as the run ends";
    RunFor(1.0);
    EXPECT_NEAR(Cam().y, hanging.y, 0.05f) << "and held there once the ball is gone";
}

}  // namespace
