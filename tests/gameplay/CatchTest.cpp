// Catches and misses on the real play scene: the ball is flung through input; where the test
// needs it elsewhere after the cut, it is put there the way a flight would bring it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "StageFixture.hpp"
#include "engine/ui/UIManager.hpp"
#include "gameplay/CatchPitch.hpp"
#include "gameplay/RingPulse.hpp"

namespace {

using engine::Vec3;

class Catch : public stagetest::StageFixture {};

TEST_F(Catch, ACaughtBallCountsTheStageRecoloursGrowsAndHangsFromTheNewAnchor) {
    LoadStage();
    Tarvel::PointController* oldAnchor = doc._prePoint.Get();
    Tarvel::PointController* target = doc._nxtPoint.Get();
    const Vec3 targetPos = NextPos();
    const Vec3 scale = Ball()->GetTransform().LocalScale();
    Fling({0, -2.0f, 0});
    EXPECT_FALSE(touch.Enabled()) << "no touch reaches the game while the ball flies";
    ASSERT_TRUE(RunUntilCut());
    trace.Clear();
    const engine::Color before = engine::Camera::Main()->backgroundColor;
    PutBall(targetPos);
    Frames(2);

    EXPECT_EQ(doc.StageCount.Value(), 2);
    const auto bg = trace.Events("background");
    ASSERT_EQ(bg.size(), 1u);
    for (const char* ch : {"r", "g", "b"}) {
        EXPECT_GE(bg[0][ch].get<float>(), 80.0f) << ch;
        EXPECT_LE(bg[0][ch].get<float>(), 150.0f) << ch;
    }
    // The new colour washes in over a quarter second: on its way a frame after the catch, there after.
    const float want[3] = {bg[0]["r"].get<float>() / 255.0f, bg[0]["g"].get<float>() / 255.0f,
                           bg[0]["b"].get<float>() / 255.0f};
    const engine::Color mid = engine::Camera::Main()->backgroundColor;
    const float was[3] = {before.r, before.g, before.b}, now[3] = {mid.r, mid.g, mid.b};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(now[i], std::min(was[i], want[i]) - 1e-6f);
        EXPECT_LE(now[i], std::max(was[i], want[i]) + 1e-6f);
    }
    EXPECT_GT(std::abs(now[0] - want[0]) + std::abs(now[1] - want[1]) + std::abs(now[2] - want[2]), 0.01f)
        << "swapped in one frame";
    // The caught ring pulses and sparks fly from it.
    const auto* pulse = target->Object().GetComponent<Tarvel::RingPulse>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->Pulsing());
    const auto sparks = Where("spawn", "CatchParticle");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_FLOAT_EQ(sparks[0]["y"].get<float>(), targetPos.y);
    RunFor(0.25);
    const engine::Color c = engine::Camera::Main()->backgroundColor;
    EXPECT_FLOAT_EQ(c.r, want[0]);
    EXPECT_FLOAT_EQ(c.g, want[1]);
    EXPECT_FLOAT_EQ(c.b, want[2]);
    EXPECT_EQ(c.a, 1.0f);
    RunFor(0.25);
    EXPECT_FALSE(pulse->Pulsing());
    EXPECT_EQ(SoundCount("ScoreRecord"), 1);
    EXPECT_TRUE(touch.Enabled());
    EXPECT_EQ(Ball()->GetTransform().LocalScale(), scale + Vec3(0.2f, 0.2f, 0.2f));

    // The catching point is the anchor now, a new target stands 5 to 7 above it, the old anchor
    // went back to its pool before the stretch was made.
    EXPECT_EQ(doc._prePoint.Get(), target);
    EXPECT_TRUE(Joint()->Enabled());
    EXPECT_EQ(Joint()->ConnectedBody(), target->Body());
    EXPECT_TRUE(Move()->IsConnected());
    EXPECT_FALSE(oldAnchor->Object().ActiveSelf());
    EXPECT_EQ(ActivePoints().size(), 2u);
    const Vec3 next = NextPos();
    EXPECT_GE(next.y - targetPos.y, 5.0f);
    EXPECT_LE(next.y - targetPos.y, 7.0f);
    EXPECT_LE(std::abs(next.x - targetPos.x), 2.0f);
    EXPECT_EQ(next.z, 0.0f);
    ASSERT_EQ(Where("point", "returned").size(), 1u);
    EXPECT_EQ(Where("point", "returned")[0]["y"].get<float>(), 0.0f);

    // The pending loss was called off: the run goes on well past the death time.
    RunFor(5.0);
    EXPECT_EQ(FirstValueTime("IsGameOver", true), -1.0);
    ASSERT_NE(Ball(), nullptr);
}

TEST_F(Catch, AFlingStraightUpIsCaughtInFlightByAPointAbove) {
    LoadStage();
    for (auto* b : ActiveBlocks()) Tarvel::ObjectPoolManager::Instance()._blockPool->Return(b);
    // The target moved straight above the anchor, 6 up: a full drag down flies right through it.
    doc._nxtPoint->GetTransform().SetPosition({0, 6.0f, 0});
    Frames(60);
    Fling({0, -5.0f, 0});
    ASSERT_TRUE(RunUntil([&] { return doc.StageCount.Value() == 2; }, 3.0)) << "the ball flew past";
    EXPECT_EQ(Joint()->ConnectedBody(), doc._prePoint->Body());
    EXPECT_EQ(PrePos(), Vec3(0, 6.0f, 0));
    // It stays caught: the spring pulls it back to the new anchor and holds it there.
    RunFor(5.0);
    EXPECT_LT((BallPos() - PrePos()).Length(), 1.5f);
    EXPECT_EQ(FirstValueTime("IsGameOver", true), -1.0);
}

TEST_F(Catch, SeveralCatchesGrowTheBallAndKeepTwoPointsOut) {
    LoadStage();
    const Vec3 scale = Ball()->GetTransform().LocalScale();
    for (int n = 1; n <= 4; ++n) {
        Frames(30);
        const Vec3 target = NextPos();
        Fling({0, -2.0f, 0});
        ASSERT_TRUE(RunUntilCut());
        PutBall(target);
        Frames(2);
        ASSERT_EQ(doc.StageCount.Value(), n + 1);
        EXPECT_EQ(ActivePoints().size(), 2u);
        const float grown = scale.x + 0.2f * static_cast<float>(n);
        EXPECT_NEAR(Ball()->GetTransform().LocalScale().x, grown, 1e-5f);
    }
    // No point was made after the preload: every catch reused pooled ones.
    EXPECT_EQ(Where("spawn", "Point").size(), 5u);
}

// The pitch each catch sound of the run was traced with (1 when it carried none).
std::vector<double> CatchPitches(const engine::TraceRecorder& trace) {
    std::vector<double> out;
    for (const auto& e : trace.Events("sound")) {
        if (e["name"] == "ScoreRecord") out.push_back(e.contains("pitch") ? e["pitch"].get<double>() : 1.0);
    }
    return out;
}

TEST_F(Catch, TheCatchSoundClimbsWithTheRunAndStartsLowAgainOnTheNext) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        trace.Clear();
        LoadStage();
        for (int n = 1; n <= 3; ++n) {
            Frames(30);
            const Vec3 target = NextPos();
            Fling({0, -2.0f, 0});
            ASSERT_TRUE(RunUntilCut());
            PutBall(target);
            Frames(2);
        }
        const std::vector<double> pitches = CatchPitches(trace);
        ASSERT_EQ(pitches.size(), 3u);
        EXPECT_EQ(pitches[0], 1.0);
        // A step up the major scale a catch: a whole tone, then another.
        EXPECT_NEAR(pitches[1], 1.122, 1e-9);
        EXPECT_NEAR(pitches[2], 1.26, 1e-9);
    }
}

TEST(CatchPitch, UpTheMajorScaleAndRoundAgainSoItNeverStaysPut) {
    const auto semitones = [](int n) { return std::pow(2.0f, static_cast<float>(n) / 12.0f); };
    const struct {
        long long stageCount;
        float pitch;
    } cases[] = {{1, 1.0f},
                 {2, semitones(2)},
                 {3, semitones(4)},
                 {4, semitones(5)},
                 {7, semitones(11)},
                 {8, 1.0f},  // round again
                 {9, semitones(2)},
                 {500, semitones(4)},  // 499 steps: 71 rounds and 2
                 // Counts a run never has: the bottom pitch, never below it.
                 {0, 1.0f},
                 {-3, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Tarvel::CatchPitch(c.stageCount), c.pitch) << c.stageCount;
    // No two catches in a row sound the same, however long the run.
    for (long long n = 1; n < 1000; ++n) EXPECT_NE(Tarvel::CatchPitch(n), Tarvel::CatchPitch(n + 1)) << n;
}

TEST_F(Catch, NoCatchWhileTheSpringHoldsNorByThePointJustLeft) {
    LoadStage();
    const Vec3 target = NextPos();
    // Hanging, the ball is put into the target: its joint is enabled, so nothing happens.
    PutBall(target);
    Frames(3);
    EXPECT_EQ(doc.StageCount.Value(), 1);
    EXPECT_EQ(trace.Count("background"), 0);
    // Back home, flung and cut: entering the point it has just left does not catch it either.
    PutBall(PrePos());
    Frames(30);
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    PutBall(PrePos() + Vec3(3.0f, -3.0f, 0));
    Frames(2);
    PutBall(PrePos());
    Frames(2);
    EXPECT_EQ(doc.StageCount.Value(), 1);
    EXPECT_EQ(SoundCount("ScoreRecord"), 0);
}

class Miss : public stagetest::StageFixture {};

TEST_F(Miss, TheRunEndsExactlyReleaseTimePlusDeathTimeAfterTheRelease) {
    LoadStage(true, false);
    const float releaseTime = Move()->ReleaseTime();
    Fling({0, -2.0f, 0});
    double releasedAt = -1.0;
    for (const auto& e : trace.Events("touch_delivery")) {
        if (e["enabled"] == false) releasedAt = e["t"].get<double>();
    }
    ASSERT_GE(releasedAt, 0.0);
    Vec3 last{};
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Ball()) last = BallPos();
            return FirstValueTime("IsGameOver", true) >= 0.0;
        },
        6.0));
    const double lostAt = FirstValueTime("IsGameOver", true);
    const double expected = releasedAt + releaseTime + 3.5;
    // Each wait ends in the first frame at or after its time: up to a frame late, twice.
    EXPECT_GE(lostAt, expected - 1e-6);
    EXPECT_LE(lostAt, expected + 2 * stagetest::kFrame + 1e-6);

    EXPECT_EQ(SoundCount("Death"), 1);
    const auto death = Where("spawn", "DeathParticle");
    ASSERT_EQ(death.size(), 1u);
    // The ball fell out of the bottom of the view; the effect shows just inside that edge, where
    // it went out (it moved once more in the frame it was lost, after `last` was read).
    const engine::Camera* cam = engine::Camera::Main();
    const Vec3 c = cam->GetTransform().Position();
    EXPECT_LT(last.y, c.y - cam->orthographicSize) << "the ball had left the view";
    EXPECT_NEAR(death[0]["x"].get<float>(), last.x, 0.5f);
    EXPECT_NEAR(death[0]["y"].get<float>(), c.y - cam->orthographicSize + 0.8f, 0.05f);
    EXPECT_FALSE(doc.IsGameOver.Value());
    Frames();
    EXPECT_EQ(Ball(), nullptr);
    // No video is loaded: straight to the result.
    EXPECT_EQ(trace.Events("panel_show").back()["name"], "Result");
    EXPECT_EQ(doc.StageCount.Value(), 1) << "the count stays for the result panel";
}

// Once the missed ball is out of the view, a tap ends the wait at once, the same end as the wait
// running out; a tap while it is still in view, or a finger held down from before, ends nothing.
TEST_F(Miss, ATapOnceTheBallHasLeftTheViewEndsTheWaitAtOnce) {
    LoadStage(true, false);
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    Frames(5);
    ASSERT_NE(Move(), nullptr);
    ASSERT_FALSE(Move()->OutOfView());
    input.InjectDown(1, {540, 960});
    Frames();
    EXPECT_LT(FirstValueTime("IsGameOver", true), 0.0) << "in view: the tap ends nothing";
    // Held down until the ball is gone: no new tap.
    ASSERT_TRUE(RunUntil([&] { return Move() && Move()->OutOfView(); }, 3.0));
    Frames(5);
    EXPECT_LT(FirstValueTime("IsGameOver", true), 0.0) << "a finger held down from before is no tap";
    input.InjectUp(1, {540, 960});
    Frames();
    const double tappedAt = rt.Time();
    input.InjectDown(1, {100, 300});
    Frames();
    const double lostAt = FirstValueTime("IsGameOver", true);
    EXPECT_GE(lostAt, tappedAt - 1e-6);
    EXPECT_LE(lostAt, tappedAt + stagetest::kFrame + 1e-6);
    EXPECT_EQ(SoundCount("Death"), 1);
    EXPECT_EQ(Where("spawn", "DeathParticle").size(), 1u);
    input.InjectUp(1, {100, 300});
    RunFor(4.0);
    EXPECT_EQ(SoundCount("Death"), 1) << "the wait it cut short does not end the run again";
    EXPECT_EQ(trace.Events("panel_show").back()["name"], "Result");
}

// A ball a block knocks off its course is let go sideways: the view holds its x while the ball
// flies off; the next ball that hangs is framed again.
TEST_F(Miss, TheViewLetsAKnockedBallGoSideways) {
    LoadStage(true, false);
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    Frames(2);
    Move()->Damaged(BallPos() + Vec3{-0.3f, 0.0f, 0.0f});
    EXPECT_TRUE(Move()->Knocked());
    Frames(3);
    const engine::Camera* cam = engine::Camera::Main();
    const float heldX = cam->GetTransform().Position().x;
    // Out of the side of the view (a view that followed would have kept it inside).
    ASSERT_TRUE(RunUntil(
        [&] {
            return Ball() &&
                   std::abs(BallPos().x - cam->GetTransform().Position().x) > cam->HalfWidth() + 0.5f;
        },
        3.0));
    EXPECT_NEAR(cam->GetTransform().Position().x, heldX, 1e-3f) << "the view did not follow it";
}

}  // namespace
