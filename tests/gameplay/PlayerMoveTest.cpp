// The ball's swing control through the real input path.
#include <gtest/gtest.h>

#include <cmath>

#include "SwingRig.hpp"
#include "engine/physics/ExplosionForce2D.hpp"
#include "gameplay/PlayerPicking.hpp"

namespace {

using engine::Vec3;

class PlayerMoveTest : public stagetest::SwingRig {};

TEST_F(PlayerMoveTest, TheReleaseTimeIsAQuarterOfTheSpringPeriod) {
    struct Row {
        float hz, seconds;
    };
    const Row rows[] = {{1.0f, 0.25f}, {2.0f, 0.125f}, {0.5f, 0.5f}};
    for (const Row& r : rows) {
        Hang(r.hz);
        EXPECT_FLOAT_EQ(Move()->ReleaseTime(), r.seconds) << r.hz << " Hz";
        const double released = Fling({0, -2.0f, 0});
        EXPECT_TRUE(Joint()->Enabled());
        ASSERT_TRUE(RunUntilCut());
        // The cut comes in the first frame at or after the release time.
        EXPECT_GE(rt.Time() - released, r.seconds - 1e-6);
        EXPECT_LE(rt.Time() - released, r.seconds + stagetest::kFrame + 1e-6);
        EXPECT_EQ(Joint()->ConnectedBody(), anchor->Body()) << "a cut spring keeps its body";
        rt.Destroy(Ball());
        Frames();
        touch.SetEnabled(true);
    }
}

TEST_F(PlayerMoveTest, TheDraggedBallFollowsTheFingerButStaysWithinFiveOfTheAnchor) {
    Hang();
    struct Row {
        Vec3 finger;
        Vec3 ball;
    };
    const Row rows[] = {
        {{0, -3.0f, 0}, {0, -3.0f, 0}},        // well inside: under the finger
        {{3.0f, -4.0f, 0}, {3.0f, -4.0f, 0}},  // exactly 5 away: still under the finger
        {{0, -8.0f, 0}, {0, -5.0f, 0}},        // 8 away: 5 along the same line
        {{-4.8f, 6.4f, 0}, {-3.0f, 4.0f, 0}},  // 8 away up and left
    };
    Grab();
    EXPECT_TRUE(Move()->IsMove);
    EXPECT_TRUE(Body()->IsKinematic());
    EXPECT_FALSE(Move()->IsConnected());
    for (const Row& r : rows) {
        MoveFingerTo(r.finger, 4);
        EXPECT_NEAR(BallPos().x, r.ball.x, 0.02f) << r.finger.x << "," << r.finger.y;
        EXPECT_NEAR(BallPos().y, r.ball.y, 0.02f) << r.finger.x << "," << r.finger.y;
        EXPECT_LE((BallPos() - anchor->GetTransform().Position()).Length(), 5.0f + 1e-4f);
    }
}

TEST_F(PlayerMoveTest, OnlyATouchOnTheHangingBallStartsADrag) {
    Hang();
    // A touch beside the ball does nothing; lifting it does nothing either.
    input.InjectDown(0, ToScreen(BallPos() + Vec3(2.0f, 0, 0)));
    Frames();
    EXPECT_FALSE(Move()->IsMove);
    input.InjectUp(0);
    Frames();
    EXPECT_TRUE(touch.Enabled());
    EXPECT_EQ(Move()->RunningTaskCount(), 0);

    // Released, the ball cannot be grabbed again until something catches it.
    Fling({0, -2.0f, 0});
    EXPECT_FALSE(touch.Enabled());
    EXPECT_FALSE(Body()->IsKinematic());
    EXPECT_FALSE(Move()->IsMove);
    Grab();
    EXPECT_FALSE(Move()->IsMove);
    input.InjectUp(0);
    Frames();
}

// A thumb resting on the screen, before or after the ball is grabbed: the drag follows the finger
// on the ball, the other finger's moves and lift change nothing, and only the ball's finger lets go.
TEST_F(PlayerMoveTest, TheDragFollowsTheFingerOnTheBallAloneUntilItLifts) {
    for (const bool thumbFirst : {true, false}) {
        SCOPED_TRACE(thumbFirst ? "thumb down before the grab" : "thumb down during the drag");
        Hang();
        const int ballFinger = thumbFirst ? 1 : 0, thumb = thumbFirst ? 0 : 1;
        const engine::Vec2 thumbAt = ToScreen(PrePos() + Vec3(3.0f, 3.0f, 0));
        if (thumbFirst) {
            input.InjectDown(thumb, thumbAt);
            Frames();
        }
        input.InjectDown(ballFinger, ToScreen(BallPos()));
        Frames();
        ASSERT_TRUE(Move()->IsMove);
        if (!thumbFirst) {
            input.InjectDown(thumb, thumbAt);
            Frames();
        }
        const Vec3 target = PrePos() + Vec3(-1.0f, -2.0f, 0);
        input.InjectMove(ballFinger, ToScreen(target));
        input.InjectMove(thumb, ToScreen(PrePos() + Vec3(2.0f, 1.0f, 0)));
        Frames(2);
        EXPECT_NEAR(BallPos().x, target.x, 0.02f);
        EXPECT_NEAR(BallPos().y, target.y, 0.02f);

        input.InjectUp(thumb);
        Frames(2);
        EXPECT_TRUE(Move()->IsMove) << "the thumb let go, not the ball's finger";
        EXPECT_TRUE(touch.Enabled());
        EXPECT_NEAR(BallPos().y, target.y, 0.02f);

        input.InjectUp(ballFinger);
        Frames();
        EXPECT_FALSE(Move()->IsMove);
        EXPECT_FALSE(touch.Enabled());
        EXPECT_EQ(Move()->RunningTaskCount(), 1) << "the release task runs";
        rt.Destroy(Ball());
        Frames();
        touch.SetEnabled(true);
    }
}

// The system taking the touch away (a browser's touchcancel) mid-drag: no fling, no cut spring and
// no wait for the run's end; the ball hangs again, at rest, where it was grabbed, and the next drag
// and release fling it as ever. A cancelled thumb changes nothing about the drag.
TEST_F(PlayerMoveTest, ACancelledDragLetsTheBallHangAgainWithoutAFling) {
    Hang();
    const Vec3 hung = BallPos();
    Grab();
    input.InjectDown(1, ToScreen(PrePos() + Vec3(3.0f, 3.0f, 0)));
    MoveFingerTo(PrePos() + Vec3(1.0f, -4.5f, 0));
    input.InjectCancel(1);
    Frames(3);
    ASSERT_TRUE(Move()->IsMove) << "the thumb's cancel let the ball go";

    input.InjectCancel(0);
    Frames();
    EXPECT_FALSE(Move()->IsMove);
    EXPECT_FALSE(Body()->IsKinematic());
    EXPECT_TRUE(Joint()->Enabled());
    EXPECT_TRUE(Move()->IsConnected());
    EXPECT_TRUE(touch.Enabled()) << "the ball may be grabbed again";
    EXPECT_EQ(Move()->RunningTaskCount(), 0) << "no release, no cut";
    EXPECT_NEAR((BallPos() - hung).Length(), 0.0f, 0.05f);
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames();
        farthest = std::max(farthest, (BallPos() - hung).Length());
    }
    EXPECT_LT(farthest, 0.1f) << "the spring flung the ball from where the drag was cancelled";
    EXPECT_TRUE(Joint()->Enabled());
    EXPECT_FALSE(doc.IsGameOver.Value());

    Fling({0, -2.0f, 0});
    EXPECT_FALSE(touch.Enabled());
    EXPECT_TRUE(RunUntilCut()) << "a later drag and release fling it";
}

TEST_F(PlayerMoveTest, TheTutorialGoesAtTheFirstTouchWhereverItLands) {
    LoadStage();
    engine::UIManager::Show("Tutorial", "SceneStage", false, true);
    ASSERT_TRUE(engine::UIManager::IsVisible("Tutorial", "SceneStage"));
    trace.Clear();
    input.InjectDown(0, {20, 20});
    Frames();
    input.InjectUp(0);
    Frames();
    const auto hides = trace.Events("panel_hide");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides[0]["name"], "Tutorial");
}

TEST_F(PlayerMoveTest, OnTheStageADragGoesAsFarAsTheFingerWhileTheCameraHolds) {
    LoadStage();
    RunFor(2.0);
    const engine::Vec3 camBefore = engine::Camera::Main()->GetTransform().Position();
    Grab();
    MoveFingerTo(PrePos() + Vec3(0, -4.0f, 0), 10);
    Frames(60);  // a second of holding still
    EXPECT_NEAR((BallPos() - PrePos()).Length(), 4.0f, 0.05f)
        << "the camera chased the ball and the finger with it";
    EXPECT_EQ(engine::Camera::Main()->GetTransform().Position(), camBefore);
    Release();
    Frames(30);
    EXPECT_GT(engine::Camera::Main()->GetTransform().Position().y, camBefore.y)
        << "rising with the flung ball";
}

TEST_F(PlayerMoveTest, ATouchOnTheBallGrabsItEvenOverABlock) {
    LoadStage();
    RunFor(2.0);
    // Blocks are made after the ball, so one lying over it would be picked first by default.
    Tarvel::BlockController* block = Tarvel::ObjectPoolManager::Instance()._blockPool->Rent();
    block->GetTransform().SetPosition(BallPos());
    Frames();
    Grab();
    EXPECT_TRUE(Move()->IsMove);
}

TEST_F(PlayerMoveTest, ATouchNearTheBallOrAnywhereOnAGrownBallGrabsIt) {
    LoadStage();
    RunFor(2.0);
    struct Case {
        float scale;     // the ball's local scale (the template's is 6, radius 0.25)
        float distance;  // world units from its centre, to the right
        bool grabs;
    };
    const Case cases[] = {
        {6.0f, 0.0f, true},   {6.0f, 0.3f, true},     // on the small ball
        {6.0f, 0.58f, true},  {6.0f, 0.62f, false},   // the 0.6 reach beyond it
        {24.0f, 0.95f, true}, {24.0f, 1.05f, false},  // a ball of radius 1: its outline
    };
    for (const Case& c : cases) {
        Ball()->GetTransform().SetLocalScale({c.scale, c.scale, c.scale});
        Frames();  // the collider takes the new size at the next step
        const Vec3 at = BallPos() + Vec3(c.distance, 0, 0);
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(at);
        const engine::SceneObject* picked = Tarvel::PickPlayerFirst({s.x, s.y});
        EXPECT_EQ(picked == Ball(), c.grabs)
            << "scale " << c.scale << ", " << c.distance << " from the centre";
    }
    // Through the finger: a press half a unit beside the small ball drags it.
    Ball()->GetTransform().SetLocalScale({6, 6, 6});
    Frames();
    input.InjectDown(0, ToScreen(BallPos() + Vec3(0, -0.5f, 0)));
    Frames();
    EXPECT_TRUE(Move()->IsMove);
}

TEST_F(PlayerMoveTest, ABlastNeverExceedsFiveHundredAndEachAxisPointsAwayOrTowards) {
    Hang();
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    const Vec3 blocks[] = {{1.0f, 0.5f, 0}, {-0.3f, 2.0f, 0}, {0.01f, -0.02f, 0}, {-3.0f, -3.0f, 0}};
    for (int round = 0; round < 10; ++round) {
        for (const Vec3& offset : blocks) {
            const Vec3 ball = BallPos();
            const engine::Vec2 away{-offset.x, -offset.y};
            const engine::Vec2 before = Body()->PendingForce();
            Move()->Damaged(ball + offset);
            const engine::Vec2 f = Body()->PendingForce() - before;
            EXPECT_LE(f.Length(), 500.0f + 1e-3f);
            EXPECT_GT(f.Length(), 400.0f) << "a block next to the ball pushes almost fully";
            EXPECT_NEAR(std::abs(f.x) / f.Length(), std::abs(away.x) / std::hypot(away.x, away.y), 1e-3f);
            Frames();
        }
    }
    EXPECT_EQ(SoundCount("Bomb"), 40);
}

}  // namespace
