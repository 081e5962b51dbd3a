// The tutorial hint acts out a fling on the play scene: the ghost ball is pulled away from the next
// ring, let go towards it, and the loop starts over.
#include <gtest/gtest.h>

#include "../gameplay/StageFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIManager.hpp"
#include "ui/TutorialHint.hpp"

namespace {

class TutorialHintTest : public stagetest::StageFixture {
protected:
    // A world point in the hint's units (offsets from the canvas centre).
    static engine::Vec2 OnCanvas(engine::Vec3 world) {
        const engine::Vec2 px = engine::Camera::Main()->WorldToPixel(world);
        return engine::Canvas::ToCanvasPoint(px) - engine::Canvas::CanvasSize() * 0.5f;
    }
};

TEST_F(TutorialHintTest, TheGhostIsPulledAwayFromTheRingThenFliesTowardsItOnALoop) {
    LoadStage();
    engine::UIManager::Show("Tutorial", "SceneStage", false, true);
    RunFor(1.0);
    auto* hint = rt.Find("Tutorial")->GetComponent<Tarvel::TutorialHint>();
    ASSERT_NE(hint, nullptr);
    const engine::Vec2 ball = OnCanvas(BallPos());
    const engine::Vec2 toRing = OnCanvas(NextPos()) - ball;
    auto ghost = [&] { return hint->ghost->anchoredPosition - ball; };
    auto along = [&](engine::Vec2 v) { return (v.x * toRing.x + v.y * toRing.y) / toRing.Length(); };

    // Over two loops: the ghost goes furthest from the ring while pulled, then past the ball
    // towards it after the release, and the hand comes and goes.
    float least = 1e9f, most = -1e9f, faintest = 1.0f, fullest = 0.0f;
    for (int i = 0; i < static_cast<int>(2 * hint->loopSeconds / stagetest::kFrame); ++i) {
        Frames();
        least = std::min(least, along(ghost()));
        most = std::max(most, along(ghost()));
        faintest = std::min(faintest, hint->handFade->Alpha());
        fullest = std::max(fullest, hint->handFade->Alpha());
    }
    EXPECT_LT(least, -100.0f) << "pulled away from the ring (canvas units)";
    EXPECT_GT(most, 50.0f) << "let go towards the ring";
    EXPECT_EQ(fullest, 1.0f);
    EXPECT_EQ(faintest, 0.0f);
}

}  // namespace
