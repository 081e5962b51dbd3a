// The ads controller's start-up and its retries of failed loads against the stand-in network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardAdsFixture.hpp"
#include "core/GameDocument.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/MobileAds.hpp"

using namespace engine;
using Tarvel::GameDocument;
using Tarvel::RewardAds;

namespace {

using Whats = std::vector<std::string>;

class RewardAdsRetry : public adstest::RewardAdsFixture {};

TEST_F(RewardAdsRetry, StartSetsUpTheClientThenRequestsVideoInterstitialAndBanner) {
    RewardAds* ads = RewardAds::CreateObject();
    EXPECT_FALSE(MobileAds::Initialized()) << "set-up belongs to the start, not the wake";
    EXPECT_EQ(ads->rewardBasedVideo, nullptr);
    ads->ShowBanner();  // before the start there is no banner view: nothing happens
    Frames(1);

    EXPECT_TRUE(MobileAds::Initialized());
    EXPECT_EQ(MobileAds::AppId(), GameDocument::GetAppID());
    EXPECT_TRUE(MobileAds::PauseWhileFullScreen());
    EXPECT_EQ(ads->rewardBasedVideo, &RewardBasedVideoAd::Instance());
    ASSERT_NE(ads->interstitialAd, nullptr);
    EXPECT_EQ(ads->interstitialAd->AdUnitId(), GameDocument::GetFullAdUnitID());

    std::vector<std::string> order;
    for (const auto& l : trace.Events("ad"))
        order.push_back(l["kind"].get<std::string>() + " " + l["what"].get<std::string>());
    EXPECT_EQ(order, (Whats{"rewarded load", "interstitial load", "banner load"}));
    EXPECT_EQ(AdNetwork::PendingCount(), 3) << "nothing may answer inside the start";
    EXPECT_TRUE(RewardHandlerChanges().empty());

    RunFor(AdNetwork::kFillSeconds + 3 * adstest::kFrame);
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(ads->interstitialAd->IsLoaded());
    EXPECT_FALSE(AdOverlay::Get().BannerVisible()) << "the banner waits for ShowBanner";
    ads->ShowBanner();
    EXPECT_TRUE(AdOverlay::Get().BannerVisible());
    EXPECT_EQ(ads->RunningTaskCount(), 0) << "no waiting task without a failure";
}

// Offline at launch: all three loads fail, each waiting task looks once a second, and the first
// look after the network returns makes one new video load, one new interstitial object and one new
// banner load, whose strip then appears for the show asked for while it was failing.
TEST_F(RewardAdsRetry, OfflineAtLaunchRetriesAtTheFirstOnceASecondCheckAfterTheNetworkReturns) {
    struct Case {
        double backAfterFailure;  // game seconds after the failed loads
        int checksUntilRetry;     // whole seconds after the failure the retry comes
    };
    const Case cases[] = {{0.2, 1}, {1.3, 2}, {3.6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backAfterFailure);
        Restart();
        rt->SetNetworkReachable(false);
        RewardAds* ads = Launch();
        const InterstitialAd* first = ads->interstitialAd.get();
        ASSERT_TRUE(RunUntil([&] { return AdCount("interstitial", "failed") == 1; }));
        const double failedAt = rt->Time();
        EXPECT_EQ(AdCount("rewarded", "failed"), 1);
        EXPECT_EQ(AdCount("banner", "failed"), 1);
        EXPECT_EQ(ads->RunningTaskCount(), 3) << "one waiting task per failed video, interstitial and banner";
        ads->ShowBanner();

        RunFor(c.backAfterFailure);
        EXPECT_EQ(AdCount("rewarded", "load"), 1) << "no request while offline";
        EXPECT_EQ(AdCount("interstitial", "load"), 1);
        EXPECT_EQ(AdCount("banner", "load"), 1);
        EXPECT_FALSE(AdOverlay::Get().BannerVisible());
        rt->SetNetworkReachable(true);
        RunFor(c.checksUntilRetry - c.backAfterFailure + 3 * adstest::kFrame);

        for (const char* kind : {"rewarded", "interstitial", "banner"}) {
            SCOPED_TRACE(kind);
            const auto loads = AdTimes(kind, "load");
            ASSERT_EQ(loads.size(), 2u);
            EXPECT_GE(loads[1] - failedAt, c.checksUntilRetry - 1e-5);
            EXPECT_LE(loads[1] - failedAt, c.checksUntilRetry + 2 * adstest::kFrame);
        }
        EXPECT_EQ(AdCount("interstitial", "destroy"), 1) << "the failed interstitial is destroyed";
        EXPECT_NE(ads->interstitialAd.get(), first);
        EXPECT_EQ(ads->RunningTaskCount(), 0) << "a task ends with its one request";

        RunFor(AdNetwork::kFillSeconds + 2 * adstest::kFrame);
        EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
        EXPECT_TRUE(ads->interstitialAd->IsLoaded());
        EXPECT_TRUE(AdOverlay::Get().BannerVisible()) << "the earlier show draws the strip once loaded";
        EXPECT_EQ(AdCount("rewarded", "load"), 2);
        EXPECT_EQ(AdCount("interstitial", "load"), 2);
        EXPECT_EQ(AdCount("banner", "load"), 2);
    }
}

// A source that keeps failing while online: every failure is followed by exactly one new request,
// a second or more later, and a task per failure.
TEST_F(RewardAdsRetry, ASourceThatKeepsFailingGetsOneNewRequestPerFailure) {
    AdNetwork::SetFill(false);
    RewardAds* ads = Launch();
    for (int i = 0; i < 500; ++i) {
        Frames(1);
        ASSERT_LE(ads->RunningTaskCount(), 3) << "a task per failure, never more";
    }
    for (const char* kind : {"rewarded", "interstitial", "banner"}) {
        SCOPED_TRACE(kind);
        const auto loads = AdTimes(kind, "load");
        const auto fails = AdTimes(kind, "failed");
        ASSERT_GE(fails.size(), 4u);
        ASSERT_GE(loads.size(), fails.size());
        EXPECT_LE(loads.size(), fails.size() + 1) << "more requests than failures";
        for (size_t i = 0; i + 1 < loads.size(); ++i) {
            EXPECT_GE(fails[i], loads[i]);
            EXPECT_GE(loads[i + 1] - fails[i], 1.0 - 1e-5) << "retry " << i << " came early";
            EXPECT_LE(loads[i + 1] - fails[i], 1.0 + 2 * adstest::kFrame) << "retry " << i << " came late";
        }
    }
    EXPECT_EQ(AdCount("interstitial", "destroy"), AdCount("interstitial", "load") - 1)
        << "each retry is a new interstitial object";

    // Fill returns: the next retry of each kind fills and the retrying stops.
    AdNetwork::SetFill(true);
    ASSERT_TRUE(RunUntil(
        [&] {
            return ads->rewardBasedVideo->IsLoaded() && ads->interstitialAd->IsLoaded() &&
                   AdCount("banner", "loaded") == 1;
        },
        4.0));
    const int videoLoads = AdCount("rewarded", "load");
    const int interstitialLoads = AdCount("interstitial", "load");
    const int bannerLoads = AdCount("banner", "load");
    RunFor(5.0);
    EXPECT_EQ(AdCount("rewarded", "load"), videoLoads);
    EXPECT_EQ(AdCount("interstitial", "load"), interstitialLoads);
    EXPECT_EQ(AdCount("banner", "load"), bannerLoads);
    EXPECT_EQ(ads->RunningTaskCount(), 0);
}

// A network lost while the loads are under way fails them; the retries wait for its return.
TEST_F(RewardAdsRetry, ANetworkLostMidLoadFailsTheLoadAndTheRetryWaitsForItsReturn) {
    RewardAds* ads = Launch();
    RunFor(0.3);
    rt->SetNetworkReachable(false);
    ASSERT_TRUE(RunUntil([&] { return AdCount("rewarded", "failed") == 1; }));
    EXPECT_EQ(AdCount("interstitial", "failed"), 1);
    RunFor(6.0);
    EXPECT_EQ(AdCount("rewarded", "load"), 1);
    EXPECT_EQ(AdCount("interstitial", "load"), 1);
    rt->SetNetworkReachable(true);
    RunFor(1.0 + 2 * adstest::kFrame);
    EXPECT_EQ(AdCount("rewarded", "load"), 2);
    EXPECT_EQ(AdCount("interstitial", "load"), 2);
    RunFor(AdNetwork::kFillSeconds + 2 * adstest::kFrame);
    EXPECT_TRUE(ads->rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(ads->interstitialAd->IsLoaded());
}

}  // namespace
