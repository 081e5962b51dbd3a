// The ads controller's show operations, the reward, the reloads after a close and the one-per-process rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardAdsFixture.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/core/Scene.hpp"

using namespace engine;
using Tarvel::RewardAds;

namespace {

using Whats = std::vector<std::string>;
using Values = std::vector<bool>;

class RewardAdsShow : public adstest::RewardAdsFixture {
protected:
    // Launches the controller and lets both full-screen ads load.
    RewardAds* LaunchLoaded() {
        RewardAds* ads = Launch();
        RunFor(AdNetwork::kFillSeconds + 3 * adstest::kFrame);
        EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
        EXPECT_TRUE(ads->interstitialAd->IsLoaded());
        return ads;
    }
    // Plays the shown video's countdown out (game time stands still meanwhile) and delivers the reward.
    void WatchToTheReward() {
        ASSERT_TRUE(RunUntil([] { return AdOverlay::Get().RewardGranted(); },
                             AdOverlay::kRewardSeconds + 10 * adstest::kFrame));
        Frames(1);
    }
};

// What the stage scene does with the reward: act on true and set it back to false at once.
struct Consumer {
    explicit Consumer(RewardAds& ads) {
        sub = ads.RewardHandler.Subscribe([this, &ads](const bool& v) {
            seen.push_back(v);
            if (v) ads.RewardHandler = false;
        });
    }
    Values seen;
    Disposable sub;
};

TEST_F(RewardAdsShow, AWatchedVideoRaisesRewardHandlerOnlyInsideTheAssignment) {
    RewardAds* ads = LaunchLoaded();
    Consumer stage(*ads);
    int missed = 0;
    Disposable missedSub = ads->RewardMissed.Subscribe([&](const engine::Unit&) { ++missed; });
    const double shownAt = rt->Time();

    EXPECT_TRUE(ads->Show());
    EXPECT_TRUE(AdOverlay::Get().Showing());
    EXPECT_FALSE(ads->rewardBasedVideo->IsLoaded()) << "a shown video is no longer loaded";
    EXPECT_TRUE(rt->TimePaused()) << "the start set the full-screen pause";
    EXPECT_EQ(AdWhats("rewarded"), (Whats{"load", "loaded", "show"})) << "opening came inside Show";

    // The countdown ends inside the network's frame job; the game hears of it only from the queue.
    ASSERT_TRUE(RunUntil([] { return AdOverlay::Get().RewardGranted(); }, AdOverlay::kRewardSeconds + 0.2));
    EXPECT_EQ(stage.seen, (Values{false})) << "the reward reached the game inside the frame that granted it";
    Frames(1);
    EXPECT_EQ(stage.seen, (Values{false, true, false}));
    EXPECT_FALSE(ads->RewardHandler.Value());
    EXPECT_EQ(RewardHandlerChanges(), (Values{true, false}));
    EXPECT_DOUBLE_EQ(rt->Time(), shownAt) << "game time stood still while the video played";
    EXPECT_EQ(ads->RunningTaskCount(), 1) << "the reward starts a waiting task";

    // The player closes the video a while after the reward.
    Frames(30);
    AdOverlay::Get().Close();
    EXPECT_FALSE(rt->TimePaused());
    EXPECT_EQ(AdCount("rewarded", "closed"), 0) << "closed came inside Close";
    EXPECT_EQ(AdCount("rewarded", "load"), 1);
    Frames(1);
    const double closedAt = rt->Time();
    EXPECT_EQ(AdCount("rewarded", "closed"), 1);
    EXPECT_NEAR(AdTimes("rewarded", "load").back(), closedAt, 1e-5) << "the closed handler reloads at once";

    // The waiting task, started during the paused video, asks again a second of game time later.
    RunFor(1.0 + 2 * adstest::kFrame);
    const auto loads = AdTimes("rewarded", "load");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_GE(loads[2] - closedAt, 1.0 - 2 * adstest::kFrame);
    EXPECT_EQ(ads->RunningTaskCount(), 0);
    RunFor(AdNetwork::kFillSeconds);
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
    EXPECT_EQ(stage.seen, (Values{false, true, false})) << "one change per reward";
    EXPECT_EQ(missed, 0) << "a full video is never missed";
}

// No reward reaches the game; what does is that the video ended without one, once, after the close,
// so the offer that asked for it can move on.
TEST_F(RewardAdsShow, AVideoClosedBeforeItsRewardGrantsNothingAndIsReportedMissed) {
    for (double closeAfter : {0.0, 2.5, AdOverlay::kRewardSeconds - 0.1}) {
        SCOPED_TRACE(closeAfter);
        Restart();
        RewardAds* ads = LaunchLoaded();
        Consumer stage(*ads);
        int missed = 0;
        Disposable missedSub = ads->RewardMissed.Subscribe([&](const engine::Unit&) { ++missed; });
        ads->Show();
        Frames(1);
        // Paused game time: count the countdown in frames.
        Frames(static_cast<int>(closeAfter / adstest::kFrame));
        ASSERT_FALSE(AdOverlay::Get().RewardGranted());
        EXPECT_EQ(missed, 0) << "not while it plays";
        AdOverlay::Get().Close();
        RunFor(AdOverlay::kRewardSeconds + 2.0);
        EXPECT_EQ(missed, 1);
        EXPECT_EQ(stage.seen, (Values{false}));
        EXPECT_TRUE(RewardHandlerChanges().empty());
        EXPECT_EQ(AdCount("rewarded", "rewarded"), 0);
        EXPECT_EQ(AdCount("rewarded", "load"), 2) << "only the reload at the close";
        EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
        EXPECT_EQ(ads->RunningTaskCount(), 0);
    }
}

TEST_F(RewardAdsShow, ManyReloadsStillGiveOneRewardHandlerChangePerReward) {
    RewardAds* ads = LaunchLoaded();
    Consumer stage(*ads);
    constexpr int kRewards = 3;
    for (int i = 0; i < kRewards; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ads->rewardBasedVideo->IsLoaded());
        ads->Show();
        WatchToTheReward();
        AdOverlay::Get().Close();
        // The close reload and the task's reload both go through; the second reattaches nothing.
        RunFor(2.0 + AdNetwork::kFillSeconds + 3 * adstest::kFrame);
        EXPECT_EQ(ads->RunningTaskCount(), 0);
    }
    EXPECT_EQ(AdCount("rewarded", "load"), 1 + 2 * kRewards);
    EXPECT_EQ(RewardBasedVideoAd::Instance().OnAdRewarded().ObserverCount(), 1) << "handlers attached again";
    EXPECT_EQ(RewardBasedVideoAd::Instance().OnAdClosed().ObserverCount(), 1);
    Values expected{false};
    for (int i = 0; i < kRewards; ++i) {
        expected.push_back(true);
        expected.push_back(false);
    }
    EXPECT_EQ(stage.seen, expected);
}

TEST_F(RewardAdsShow, WithNoConsumerTheRewardStaysTrueForTheNextOne) {
    RewardAds* ads = LaunchLoaded();
    ads->Show();
    WatchToTheReward();
    EXPECT_TRUE(ads->RewardHandler.Value());
    AdOverlay::Get().Close();
    // A play scene that subscribes later, taking the current value, acts on it then.
    Consumer stage(*ads);
    EXPECT_EQ(stage.seen, (Values{true, false}));
}

TEST_F(RewardAdsShow, ShowOperationsWithNothingLoadedDoNothing) {
    struct Case {
        const char* name;
        bool offline;  // loads fail instead of still being under way
    };
    for (const Case& c : {Case{"loads under way", false}, Case{"loads failed", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        rt->SetNetworkReachable(!c.offline);
        RewardAds* ads = Launch();
        Consumer stage(*ads);
        if (c.offline) RunFor(AdNetwork::kFailSeconds + 3 * adstest::kFrame);
        EXPECT_FALSE(ads->Show()) << "the caller learns that no video came";
        ads->ShowInterstitialAds();
        EXPECT_FALSE(AdOverlay::Get().Showing());
        EXPECT_FALSE(rt->TimePaused());
        Frames(2);
        EXPECT_EQ(AdCount("rewarded", "show"), 0);
        EXPECT_EQ(AdCount("interstitial", "show"), 0);
        EXPECT_EQ(stage.seen, (Values{false}));
    }
}

// A loaded video that cannot cover the screen (another full-screen ad is up) is not shown, and the
// caller hears so at once rather than waiting for a close that never comes.
TEST_F(RewardAdsShow, AVideoThatCannotCoverTheScreenReportsItself) {
    RewardAds* ads = LaunchLoaded();
    int missed = 0;
    Disposable sub = ads->RewardMissed.Subscribe([&](const engine::Unit&) { ++missed; });
    int other = 0;
    ASSERT_TRUE(AdOverlay::Get().Open(engine::AdKind::Interstitial, &other, {}));
    EXPECT_FALSE(ads->Show());
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded()) << "kept for the next offer";
    AdOverlay::Get().Withdraw(&other);
    Frames(3);
    EXPECT_EQ(AdCount("rewarded", "show"), 0);
    EXPECT_EQ(missed, 0) << "nothing was shown, so nothing is missed later";
}

TEST_F(RewardAdsShow, AnInterstitialClosedIsReloadedIntoTheSameObject) {
    RewardAds* ads = LaunchLoaded();
    const InterstitialAd* object = ads->interstitialAd.get();
    ads->ShowInterstitialAds();
    EXPECT_TRUE(AdOverlay::Get().Showing());
    EXPECT_EQ(AdOverlay::Get().Kind(), AdKind::Interstitial);
    EXPECT_TRUE(rt->TimePaused());
    Frames(10);
    AdOverlay::Get().Close();
    Frames(1);
    EXPECT_EQ(AdWhats("interstitial"), (Whats{"load", "loaded", "show", "opening", "closed", "load"}));
    EXPECT_EQ(ads->interstitialAd.get(), object);
    RunFor(AdNetwork::kFillSeconds + 2 * adstest::kFrame);
    EXPECT_TRUE(ads->interstitialAd->IsLoaded());

    // The next call (a stage set-up on a multiple of 3) shows the reloaded one.
    ads->ShowInterstitialAds();
    EXPECT_TRUE(AdOverlay::Get().Showing());
    EXPECT_EQ(AdCount("interstitial", "show"), 2);
    AdOverlay::Get().Close();
    Frames(1);
}

TEST_F(RewardAdsShow, AnInterstitialWhoseReloadFailsIsReplacedByANewObject) {
    RewardAds* ads = LaunchLoaded();
    const InterstitialAd* object = ads->interstitialAd.get();
    ads->ShowInterstitialAds();
    AdNetwork::SetFill(false);
    AdOverlay::Get().Close();
    ASSERT_TRUE(RunUntil([&] { return AdCount("interstitial", "failed") == 1; }));
    EXPECT_EQ(ads->interstitialAd.get(), object) << "the failed reload was into the same object";
    AdNetwork::SetFill(true);
    RunFor(1.0 + 2 * adstest::kFrame);
    EXPECT_EQ(AdCount("interstitial", "destroy"), 1);
    EXPECT_NE(ads->interstitialAd.get(), object);
    RunFor(AdNetwork::kFillSeconds + 2 * adstest::kFrame);
    EXPECT_TRUE(ads->interstitialAd->IsLoaded());
}

TEST_F(RewardAdsShow, TheBannerIsRequestedOnceAndShownOnRequest) {
    RewardAds* ads = Launch();
    ads->ShowBanner();
    EXPECT_FALSE(AdOverlay::Get().BannerVisible()) << "not loaded yet";
    RunFor(AdNetwork::kFillSeconds + 2 * adstest::kFrame);
    EXPECT_TRUE(AdOverlay::Get().BannerVisible());
    EXPECT_FALSE(AdOverlay::Get().Showing()) << "a banner is not full-screen";
    EXPECT_FALSE(rt->TimePaused());
    // Full-screen ads come and go above it; it is never hidden, reloaded or destroyed.
    ads->Show();
    AdOverlay::Get().Close();
    RunFor(3.0);
    EXPECT_TRUE(AdOverlay::Get().BannerVisible());
    EXPECT_EQ(AdWhats("banner"), (Whats{"load", "show", "loaded"}));
}

// The controller sits in the start scene; loading that scene again wakes a second one.
TEST_F(RewardAdsShow, ASecondControllerRemovesItselfAndTheFirstKeepsEverything) {
    rt->Scenes().Register("Start", [](Scene& s) { RewardAds::CreateObject(&s); });
    rt->Scenes().Register("Menu", [](Scene&) {});
    rt->Scenes().LoadScene("Start");
    Frames(1);
    RewardAds* first = RewardAds::Find();
    ASSERT_NE(first, nullptr);
    RunFor(AdNetwork::kFillSeconds + 3 * adstest::kFrame);
    first->ShowBanner();
    ASSERT_TRUE(AdOverlay::Get().BannerVisible());

    rt->Scenes().LoadScene("Menu");
    Frames(1);
    EXPECT_EQ(RewardAds::Find(), first) << "kept across scene loads";
    const size_t adLines = trace.Events("ad").size();
    rt->Scenes().LoadScene("Start");
    EXPECT_EQ(RewardAds::Find(), first) << "the newcomer must not be found";
    Frames(3);

    EXPECT_EQ(RewardAds::Find(), first);
    EXPECT_EQ(rt->FindObjectsOfType<RewardAds>().size(), 1u);
    EXPECT_EQ(trace.Events("ad").size(), adLines) << "the newcomer made requests";
    EXPECT_EQ(RewardBasedVideoAd::Instance().OnAdLoaded().ObserverCount(), 1);
    EXPECT_TRUE(AdOverlay::Get().BannerVisible());
    EXPECT_TRUE(first->rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(first->interstitialAd->IsLoaded());

    // The first still answers the reward.
    Consumer stage(*first);
    first->Show();
    WatchToTheReward();
    EXPECT_EQ(stage.seen, (Values{false, true, false}));
}

}  // namespace
