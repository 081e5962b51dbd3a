// The tutorial hint acts out a fling on the play scene: the ghost ball is pulled away from the next
// ring, let go towards it, and the loop starts over.
#include <gtest/gtest.h>

#include "../gameplay/StageFixture.hpp"
#include "engine/render/Screen.hpp"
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

// Through the whole loop the hand covers no part of the caption and stays on screen, upright and
// sideways, on a tall and a short stretch of pull.
TEST_F(TutorialHintTest, TheHandNeverCoversTheCaptionNorLeavesTheScreen) {
    struct Screen {
        int w, h;
    };
    for (const Screen& s : {Screen{1080, 1920}, Screen{390, 844}, Screen{844, 390}, Screen{360, 640}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        engine::Screen::SetSize(s.w, s.h);
        LoadStage();
        engine::UIManager::Show("Tutorial", "SceneStage", false, true);
        auto* hint = rt.Find("Tutorial")->GetComponent<Tarvel::TutorialHint>();
        ASSERT_NE(hint, nullptr);
        for (float pull : {3.0f, 5.0f}) {
            hint->pull = pull;
            for (int i = 0; i < static_cast<int>(hint->loopSeconds / stagetest::kFrame); ++i) {
                Frames();
                if (hint->handFade->Alpha() <= 0.0f) continue;
                const auto hand = hint->hand->ScreenRect();
                const auto caption = rt.Find("Caption")->GetComponent<engine::RectTransform>()->ScreenRect();
                ASSERT_TRUE(hand && caption);
                EXPECT_FALSE(hand->Overlaps(*caption)) << "frame " << i;
                EXPECT_TRUE(hand->x >= -0.5f && hand->y >= -0.5f && hand->x + hand->w <= s.w + 0.5f &&
                            hand->y + hand->h <= s.h + 0.5f)
                    << "frame " << i << ": " << hand->x << ", " << hand->y;
            }
        }
    }
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace
