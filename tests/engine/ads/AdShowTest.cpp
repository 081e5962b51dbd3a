/*
 * Checks the life of an ad from load through show to close, against the overlay state, the events
 * and the trace. Show and Close change the overlay at once, while the ad's events wait for a later
 * frame; many checks sit on either side of a single frame to pin that down. The rewarded tests
 * cover the countdown, the reward, pausing of game time and the rule of one full-screen ad at a
 * time. The interstitial and banner tests add reloading, destruction and the banner's visibility.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdTestSupport.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/BannerView.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Records the rewarded video's events by name, with the frame each arrived in.
class VideoLog {
public:
    // The callbacks capture `this`, so a log must stay where it was built while its subscriptions
    // live.
    explicit VideoLog(RewardBasedVideoAd& v) {
        Add(v.OnAdLoaded(), "loaded");
        Add(v.OnAdOpening(), "opening");
        Add(v.OnAdStarted(), "started");
        Add(v.OnAdClosed(), "closed");
        subs_.push_back(v.OnAdRewarded().Subscribe([this](const Reward& r) {
            names.push_back("rewarded");
            reward = r;
        }));
        subs_.push_back(v.OnAdFailedToLoad().Subscribe(
            [this](const AdFailedToLoadEventArgs&) { names.push_back("failed"); }));
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    Lines names;
    Reward reward;

private:
    void Add(Subject<Unit>& s, const char* name) {
        // Captures the bare pointer, so `name` must outlive the subscription; the callers pass
        // string literals.
        subs_.push_back(s.Subscribe([this, name](const Unit&) { names.push_back(name); }));
    }
    // Declared last so that it is destroyed first, before the list and the reward that its
    // callbacks write to.
    std::vector<Disposable> subs_;
};

class RewardedVideoTest : public adtest::AdTest {
protected:
    // Bound after the base class has created the runtime. The video goes with its runtime, so a
    // test using this reference must not call Restart().
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();

    void LoadVideo() {
        video.LoadAd(AdRequest::Builder().Build(), "unit");
        // Waits relative to the current time because some tests load several times on one clock.
        RunUntil(rt->Time() + AdNetwork::kFillSeconds + 0.1);
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(video.IsLoaded());
    }
};

TEST_F(RewardedVideoTest, IsTheSameObjectOnEveryFetch) {
    EXPECT_EQ(&RewardBasedVideoAd::Instance(), &RewardBasedVideoAd::Instance());
}

TEST_F(RewardedVideoTest, WatchedToTheEndGrantsTheRewardThenCloses) {
    VideoLog log(video);
    LoadVideo();
    video.Show();
    // Show uses up the loaded ad straight away, before the opening event is delivered.
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_TRUE(AdOverlay::Get().Showing());
    EXPECT_EQ(AdOverlay::Get().Kind(), AdKind::Rewarded);
    EXPECT_EQ(log.names, (Lines{"loaded"})) << "opening fired inside Show";
    Frames(1);
    EXPECT_EQ(log.names, (Lines{"loaded", "opening", "started"}));

    // Just short of five seconds of frames: no reward yet.
    const int fiveSeconds = static_cast<int>(AdOverlay::kRewardSeconds / Runtime::kFixedDelta + 0.5);
    // One frame has run since Show, so this brings the total to one short of the full countdown.
    // The three frames after it pass the end and leave room for the reward event to be delivered.
    Frames(fiveSeconds - 2);
    EXPECT_EQ(log.Count("rewarded"), 0);
    EXPECT_GT(AdOverlay::Get().CountdownRemaining(), 0.0);
    Frames(3);
    EXPECT_EQ(log.Count("rewarded"), 1);
    EXPECT_TRUE(AdOverlay::Get().RewardGranted());
    EXPECT_DOUBLE_EQ(AdOverlay::Get().CountdownRemaining(), 0.0);
    EXPECT_GT(log.reward.amount, 0.0);
    // The ad stays up after its reward until the player closes it.
    EXPECT_TRUE(AdOverlay::Get().Showing());
    Frames(60);
    EXPECT_EQ(log.Count("closed"), 0);

    AdOverlay::Get().Close();
    EXPECT_FALSE(AdOverlay::Get().Showing());
    EXPECT_EQ(log.Count("closed"), 0) << "closed fired inside Close";
    Frames(1);
    EXPECT_EQ(log.names, (Lines{"loaded", "opening", "started", "rewarded", "closed"}));
    // The trace also records the load and show calls, which have no event of their own.
    EXPECT_EQ(AdTrace("rewarded"),
              (Lines{"load", "loaded", "show", "opening", "started", "rewarded", "closed"}));
}

TEST_F(RewardedVideoTest, ClosedBeforeTheCountdownEndsGrantsNothing) {
    // With 0.0 the ad closes after the single frame above, since RunUntil then has nothing to run.
    // With 4.9 that frame still leaves it short of five seconds.
    for (double closeAfter : {0.0, 1.0, 4.9}) {
        SCOPED_TRACE(closeAfter);
        VideoLog log(video);
        LoadVideo();
        video.Show();
        Frames(1);
        RunUntil(rt->Time() + closeAfter);
        AdOverlay::Get().Close();
        // Runs a whole countdown and 30 frames more, so a countdown that had survived Close would
        // show up as a reward.
        Frames(AdOverlay::kRewardSeconds / Runtime::kFixedDelta + 30);
        EXPECT_EQ(log.Count("rewarded"), 0);
        EXPECT_EQ(log.Count("closed"), 1);
    }
}

TEST_F(RewardedVideoTest, ShowWithNothingLoadedDoesNothing) {
    VideoLog log(video);
    video.Show();
    EXPECT_FALSE(AdOverlay::Get().Showing());
    Frames(400);
    EXPECT_TRUE(log.names.empty());
    // A refused Show leaves no trace line either, so the list stays empty.
    EXPECT_TRUE(AdTrace("rewarded").empty());
}

TEST_F(RewardedVideoTest, AShownVideoCannotBeShownAgain) {
    VideoLog log(video);
    LoadVideo();
    video.Show();
    Frames(1);
    AdOverlay::Get().Close();
    Frames(1);
    // The first Show spent the ad, so a new load would be needed before this call could open
    // anything.
    video.Show();
    EXPECT_FALSE(AdOverlay::Get().Showing());
    Frames(2);
    EXPECT_EQ(log.Count("opening"), 1);
}

struct PauseCase {
    const char* name;
    bool pauseOption;
    bool expectPaused;
};

TEST_F(RewardedVideoTest, GameTimeStopsWhileAFullScreenAdShowsOnlyWithTheOption) {
    const PauseCase cases[] = {{"option on", true, true}, {"option off", false, false}};
    for (const auto& c : cases) {
        for (const char* kind : {"rewarded", "interstitial"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + kind);
            MobileAds::SetPauseWhileFullScreen(c.pauseOption);
            InterstitialAd interstitial("unit");
            const bool rewarded = std::string(kind) == "rewarded";
            int rewards = 0;
            auto sub = video.OnAdRewarded().Subscribe([&](const Reward&) { ++rewards; });
            if (rewarded) {
                LoadVideo();
                video.Show();
            } else {
                interstitial.LoadAd(AdRequest::Builder().Build());
                RunUntil(rt->Time() + 1.1);
                interstitial.Show();
            }
            // Read before any frame has run: the pause takes effect inside Show.
            EXPECT_EQ(rt->TimePaused(), c.expectPaused);
            const double shownAt = rt->Time();
            // Steps by frame count, because RunUntil would wait on game time that stands still in
            // the paused rows and run on to its frame cap.
            Frames(AdOverlay::kRewardSeconds / Runtime::kFixedDelta + 5);
            if (c.expectPaused) {
                EXPECT_DOUBLE_EQ(rt->Time(), shownAt);
            } else {
                EXPECT_GT(rt->Time(), shownAt + AdOverlay::kRewardSeconds);
            }
            // The countdown runs even while game time stands still.
            EXPECT_EQ(rewards, rewarded ? 1 : 0);
            AdOverlay::Get().Close();
            // Close restarts the clock itself; the single frame after it must already move game
            // time on.
            EXPECT_FALSE(rt->TimePaused());
            Frames(1);
            EXPECT_GT(rt->Time(), shownAt);
        }
    }
}

TEST_F(RewardedVideoTest, WhilePausedTheCountdownTakesTheFramesRealSeconds) {
    MobileAds::SetPauseWhileFullScreen(true);
    VideoLog log(video);
    LoadVideo();
    video.Show();
    // A window's frames of 0.2 s: game time stands still, the video counts them.
    for (int i = 0; i < 24; ++i) rt->RunFrame(0.2);
    EXPECT_EQ(log.Count("rewarded"), 0);
    EXPECT_NEAR(AdOverlay::Get().CountdownRemaining(), 0.2, 1e-6);
    rt->RunFrame(0.2);
    Frames(1);
    EXPECT_EQ(log.Count("rewarded"), 1);
}

TEST_F(RewardedVideoTest, OnlyOneFullScreenAdAtATime) {
    InterstitialAd interstitial("unit");
    interstitial.LoadAd(AdRequest::Builder().Build());
    LoadVideo();
    ASSERT_TRUE(interstitial.IsLoaded());
    video.Show();
    // Refused while the video is up, and the interstitial is not spent: it stays loaded and can be
    // shown once the video is closed, without a frame in between.
    interstitial.Show();
    EXPECT_EQ(AdOverlay::Get().Kind(), AdKind::Rewarded);
    EXPECT_TRUE(interstitial.IsLoaded());
    AdOverlay::Get().Close();
    interstitial.Show();
    EXPECT_EQ(AdOverlay::Get().Kind(), AdKind::Interstitial);
    EXPECT_FALSE(interstitial.IsLoaded());
}

class InterstitialTest : public adtest::AdTest {};

TEST_F(InterstitialTest, ShownClosedAndReloadedIntoTheSameObject) {
    InterstitialAd ad("unit");
    Lines events;
    std::vector<Disposable> subs;
    subs.push_back(ad.OnAdLoaded().Subscribe([&](const Unit&) { events.push_back("loaded"); }));
    subs.push_back(ad.OnAdOpening().Subscribe([&](const Unit&) { events.push_back("opening"); }));
    subs.push_back(ad.OnAdClosed().Subscribe([&](const Unit&) {
        events.push_back("closed");
        // Reloads from inside the closed event. Show has already cleared the loaded state, so the
        // condition holds and the same object starts a new request.
        if (!ad.IsLoaded()) ad.LoadAd(AdRequest::Builder().Build());
    }));
    ad.LoadAd(AdRequest::Builder().Build());
    RunUntil(1.1);
    ad.Show();
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_TRUE(AdOverlay::Get().Showing());
    EXPECT_DOUBLE_EQ(AdOverlay::Get().CountdownRemaining(), 0.0);
    Frames(1);
    AdOverlay::Get().Close();
    EXPECT_EQ(events, (Lines{"loaded", "opening"}));
    Frames(1);
    EXPECT_EQ(events, (Lines{"loaded", "opening", "closed"}));
    // The new load began in the frame that delivered closed, so the wait is counted from now and
    // not from the start of the test.
    RunUntil(rt->Time() + 1.1);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(AdTrace("interstitial"),
              (Lines{"load", "loaded", "show", "opening", "closed", "load", "loaded"}));
}

TEST_F(InterstitialTest, DestroyCancelsLoadsAndSilencesEvents) {
    InterstitialAd ad("unit");
    int events = 0;
    auto a = ad.OnAdLoaded().Subscribe([&](const Unit&) { ++events; });
    auto b = ad.OnAdFailedToLoad().Subscribe([&](const AdFailedToLoadEventArgs&) { ++events; });
    ad.LoadAd(AdRequest::Builder().Build());
    ad.Destroy();
    // A second Destroy is harmless and adds no line: the trace below holds a single destroy.
    ad.Destroy();
    EXPECT_TRUE(ad.Destroyed());
    EXPECT_EQ(AdNetwork::PendingCount(), 0);
    RunUntil(2.0);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(ad.IsLoaded());
    // A load on a destroyed ad is ignored: it brings no event and no second load line.
    ad.LoadAd(AdRequest::Builder().Build());
    RunUntil(3.5);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(AdTrace("interstitial"), (Lines{"load", "destroy"}));
}

TEST_F(InterstitialTest, DestroyedWhileShowingTakesTheOverlayDownWithoutClosing) {
    MobileAds::SetPauseWhileFullScreen(true);
    InterstitialAd ad("unit");
    int closed = 0;
    auto sub = ad.OnAdClosed().Subscribe([&](const Unit&) { ++closed; });
    ad.LoadAd(AdRequest::Builder().Build());
    RunUntil(1.1);
    ad.Show();
    ASSERT_TRUE(rt->TimePaused());
    // Destroy ends the overlay and the pause at once but is not a close by the player, so the
    // closed event must not follow.
    ad.Destroy();
    EXPECT_FALSE(AdOverlay::Get().Showing());
    EXPECT_FALSE(rt->TimePaused());
    Frames(3);
    EXPECT_EQ(closed, 0);
}

TEST_F(InterstitialTest, AnObjectGoneBeforeItsLoadEndsIsNotTouched) {
    {
        InterstitialAd ad("unit");
        ad.LoadAd(AdRequest::Builder().Build());
        // Stops just short of the fill time, so the object dies with its request still waiting.
        // Its destructor has to withdraw that request, or the network would later deliver to an
        // object that is gone.
        RunUntil(0.99);
    }
    EXPECT_EQ(AdNetwork::PendingCount(), 0);
    RunUntil(2.0);
    // Going out of scope writes no destroy line, unlike an explicit call to Destroy.
    EXPECT_EQ(AdTrace("interstitial"), (Lines{"load"}));
}

TEST_F(InterstitialTest, EachCreateIsANewObjectWithNothingLoaded) {
    InterstitialAd first("unit");
    first.LoadAd(AdRequest::Builder().Build());
    RunUntil(1.1);
    InterstitialAd second("unit");
    EXPECT_TRUE(first.IsLoaded());
    // The loaded state belongs to the object and not to the unit id, which both share.
    EXPECT_FALSE(second.IsLoaded());
}

class BannerTest : public adtest::AdTest {};

TEST_F(BannerTest, TheStripShowsOnceShownAndLoaded) {
    BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    int changes = 0;
    auto sub = AdOverlay::Get().OnChanged().Subscribe([&](const Unit&) { ++changes; });
    banner.LoadAd(AdRequest::Builder().Build());
    banner.Show();
    EXPECT_FALSE(AdOverlay::Get().BannerVisible());
    RunUntil(1.1);
    EXPECT_TRUE(AdOverlay::Get().BannerVisible());
    EXPECT_FALSE(AdOverlay::Get().Showing()) << "a banner is not full-screen";
    EXPECT_FALSE(rt->TimePaused());
    banner.Hide();
    EXPECT_FALSE(AdOverlay::Get().BannerVisible());
    banner.Show();
    EXPECT_TRUE(AdOverlay::Get().BannerVisible());
    banner.Destroy();
    EXPECT_FALSE(AdOverlay::Get().BannerVisible());
    banner.Show();
    EXPECT_FALSE(AdOverlay::Get().BannerVisible());
    // The four changes are the load that reveals the strip, Hide, the second Show, and Destroy.
    // The Show before loading and the one after Destroy change nothing. No frame runs after Hide,
    // so these notices arrive inside the calls, unlike the ads' own events.
    EXPECT_EQ(changes, 4);
    // Hide leaves no line, and neither does a Show on a destroyed banner.
    EXPECT_EQ(AdTrace("banner"), (Lines{"load", "show", "loaded", "show", "destroy"}));
}

TEST_F(BannerTest, AFailedBannerShowsNoStrip) {
    rt->SetNetworkReachable(false);
    BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner.LoadAd(AdRequest::Builder().Build());
    banner.Show();
    RunUntil(2.0);
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(AdOverlay::Get().BannerVisible());
    // The early Show is still traced, but with the load failed there is nothing for it to reveal.
    EXPECT_EQ(AdTrace("banner"), (Lines{"load", "show", "failed"}));
}

TEST_F(BannerTest, ABannerGoneTakesItsStripWithIt) {
    {
        BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
        banner.LoadAd(AdRequest::Builder().Build());
        banner.Show();
        RunUntil(1.1);
        ASSERT_TRUE(AdOverlay::Get().BannerVisible());
    }
    // No frame has run since the banner went out of scope, so its destructor must have taken the
    // strip down itself.
    EXPECT_FALSE(AdOverlay::Get().BannerVisible());
}

}  // namespace
