// The dotted preview while dragging shows the flight the release really gives: dot for dot, the
// ball passes where the preview said it would.
#include <gtest/gtest.h>

#include <vector>

#include "SwingRig.hpp"
#include "gameplay/FlightPreview.hpp"

namespace {

using engine::Vec3;

// Where the finger drags the ball to, from the anchor.
class FlightPreviewTest : public stagetest::SwingRig, public ::testing::WithParamInterface<Vec3> {};

TEST_P(FlightPreviewTest, TheDotsLieOnTheFlightTheReleaseGives) {
    Hang();
    auto* preview = Ball()->GetComponent<Tarvel::FlightPreview>();
    ASSERT_NE(preview, nullptr);
    std::vector<engine::Vec2> dots;
    preview->Dots(dots);
    EXPECT_TRUE(dots.empty()) << "nothing to show while the ball just hangs";

    Grab();
    MoveFingerTo(anchor->GetTransform().Position() + GetParam());
    Frames(3);
    preview->Dots(dots);
    ASSERT_GE(dots.size(), 5u);
    // The release frame is the flight's first step; one step a frame after it.
    std::vector<engine::Vec2> flown;
    Release();
    flown.push_back(BallPos().XY());
    for (size_t i = 1; i < dots.size() * preview->stepsPerDot; ++i) {
        Frames();
        flown.push_back(BallPos().XY());
    }
    for (size_t i = 0; i < dots.size(); ++i) {
        const engine::Vec2 real = flown[(i + 1) * preview->stepsPerDot - 1];
        EXPECT_LT((real - dots[i]).Length(), 0.05f) << "dot " << i;
    }
    preview->Dots(dots);
    EXPECT_TRUE(dots.empty()) << "gone once the ball is let go";
}

INSTANTIATE_TEST_SUITE_P(Drags, FlightPreviewTest,
                         ::testing::Values(Vec3(0, -4.0f, 0), Vec3(1.5f, -3.0f, 0), Vec3(-2.5f, -1.0f, 0)));

}  // namespace
