// The dotted preview while dragging shows the flight the release really gives: dot for dot, the
// ball passes where the preview said it would.
#include <gtest/gtest.h>

#include <vector>

#include "SwingRig.hpp"
#include "content/templates/StageTemplates.hpp"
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

// A block on the free flight's way turns the line into a warning from the dot where the ball
// would touch it; the same block beside the way, or on the spring's part (which passes through
// blocks), warns of nothing. The line is as long either way.
class FlightPreviewBlocks : public stagetest::SwingRig {};

TEST_F(FlightPreviewBlocks, TheLineWarnsFromWhereTheFlightWouldTouchABlock) {
    Hang();
    auto* preview = Ball()->GetComponent<Tarvel::FlightPreview>();
    Grab();
    MoveFingerTo(anchor->GetTransform().Position() + Vec3(0, -4.0f, 0));
    Frames(3);
    std::vector<engine::Vec2> clear;
    int hit = 7;
    preview->Dots(clear, &hit);
    ASSERT_GE(clear.size(), 6u);
    EXPECT_EQ(hit, -1) << "no block, no warning";

    // Where the free flight is, a little past the middle of the line.
    const engine::Vec2 on = clear[clear.size() * 2 / 3];
    engine::SceneObject* block = rt.Instantiate(content::templates::Block(), {on.x, on.y, 0});
    Frames();
    std::vector<engine::Vec2> dots;
    engine::Vec2 at;
    preview->Dots(dots, &hit, &at);
    EXPECT_EQ(dots.size(), clear.size()) << "the line keeps its length";
    ASSERT_GE(hit, 0);
    EXPECT_LE(hit, static_cast<int>(clear.size() * 2 / 3));
    EXPECT_GT(hit, 0) << "the dots before the block are plain";
    EXPECT_LT((at - on).Length(), 0.8f) << "the spot is by the block";

    // Moved well beside the way: no warning.
    block->GetTransform().SetPosition({on.x + 3.0f, on.y, 0});
    Frames();
    preview->Dots(dots, &hit);
    EXPECT_EQ(hit, -1);
    // On the first dot, which the spring still carries: nothing to touch there.
    block->GetTransform().SetPosition({clear[0].x, clear[0].y, 0});
    Frames();
    preview->Dots(dots, &hit);
    EXPECT_NE(hit, 0);
}

}  // namespace
