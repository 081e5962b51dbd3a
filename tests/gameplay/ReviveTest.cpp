// The end of a run with a rewarded video ready: countdown, video, reward, revive, and the second loss.
#include <gtest/gtest.h>

#include <cmath>

#include "StageFixture.hpp"
#include "content/Tuning.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "engine/ui/PanelElement.hpp"

namespace {

using engine::Vec3;

class Revive : public stagetest::StageFixture {
protected:
    // Flings weakly and runs until the run is lost.
    void Lose() {
        Frames(30);
        trace.Clear();
        Fling({0, -2.0f, 0});
        ASSERT_TRUE(RunUntil([&] { return FirstValueTime("IsGameOver", true) >= 0.0; }, 6.0));
        Frames();
    }
    // Game time stands still while an ad covers the screen, so this counts frames.
    void FramesFor(double seconds) { Frames(static_cast<int>(seconds / stagetest::kFrame) + 2); }
    std::string LastShown() const { return trace.Events("panel_show").back()["name"]; }
};

TEST_F(Revive, TheVideoBringsANewBallBackOnTheLastAnchorAndKeepsTheCount) {
    LoadStage(true, true);
    RunFor(engine::AdNetwork::kFillSeconds + 0.1);
    auto* ads = Tarvel::RewardAds::Find();
    ASSERT_TRUE(ads && ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded());
    const long long stage = doc.StageCount.Value();
    Tarvel::PointController* anchor = doc._prePoint.Get();

    Lose();
    EXPECT_EQ(LastShown(), "ReviveCircle");
    EXPECT_EQ(Ball(), nullptr);
    FramesFor(engine::PanelElement::kAnimationSeconds);
    ASSERT_TRUE(TapOn("ReviveCircleButton"));
    FramesFor(engine::AdOverlay::kRewardSeconds + 0.2);
    EXPECT_FALSE(ads->RewardHandler.Value()) << "the stage takes the reward and clears it";
    EXPECT_EQ(LastShown(), "Revive");
    EXPECT_EQ(trace.Events("panel_hide").back()["name"], "ReviveCircle");
    if (rt.Find("AdCloseButton")) TapOn("AdCloseButton");
    FramesFor(engine::PanelElement::kAnimationSeconds + 0.1);

    trace.Clear();
    ASSERT_TRUE(TapOn("ReviveButton"));
    Frames(2);
    EXPECT_TRUE(doc.IsRevive.Value());
    ASSERT_NE(Ball(), nullptr);
    EXPECT_EQ(rt.FindAllWithTag("Player").size(), 1u);
    EXPECT_EQ(doc._prePoint.Get(), anchor);
    EXPECT_TRUE(Joint()->Enabled());
    EXPECT_EQ(Joint()->ConnectedBody(), anchor->Body());
    const float s = content::tuning::kBallTemplateScale;
    EXPECT_EQ(Ball()->GetTransform().LocalScale(), Vec3(s, s, s)) << "a new ball starts at its template size";
    EXPECT_EQ(doc.StageCount.Value(), stage);
    EXPECT_TRUE(touch.Enabled());
    EXPECT_EQ(Where("spawn", "Player").size(), 1u);
    RunFor(1.0);
    // The camera follows the new ball and frames its stretch again.
    const engine::Camera* cam = engine::Camera::Main();
    EXPECT_EQ(&rt.Find("VirtualCamera")->GetComponent<engine::VirtualCamera>()->Follow()->Object(), Ball());
    const Vec3 c = cam->GetTransform().Position();
    for (const Vec3& p : {BallPos(), NextPos() + Vec3(0, 0.75f, 0)}) {
        EXPECT_LT(std::abs(p.x - c.x), cam->HalfWidth());
        EXPECT_LT(std::abs(p.y - c.y), cam->orthographicSize);
    }

    // The new ball plays like the first; a second loss goes to the result though a video is ready.
    RunFor(engine::AdNetwork::kFillSeconds + 0.5);
    ASSERT_TRUE(ads->rewardBasedVideo->IsLoaded());
    Lose();
    EXPECT_EQ(LastShown(), "Result");
}

}  // namespace
