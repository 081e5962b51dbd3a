/*
 * Checks when a simulated ad request ends and how, for rewarded, interstitial and banner ads
 * alike. The main test drives a table of network and fill states through a common wrapper around
 * the ad, stepping frames and noting the game time at which the loaded or failed event arrives.
 * The other tests cover overlapping loads, a failed reload, requests made around a runtime's end,
 * and the script command for fill. Events arrive while frames run, so a load must be followed by
 * stepping before its outcome is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AdTestSupport.hpp"
#include "engine/ads/BannerView.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/automation/ScriptPlayer.hpp"

using namespace engine;

namespace {

constexpr double kFrame = Runtime::kFixedDelta;

// One ad of any kind, seen through what the network tests need.
struct Target {
    std::string kind;
    std::function<void()> load;
    std::function<bool()> isLoaded;
    std::vector<Disposable> subs;
    std::optional<double> loadedAt;
    std::optional<double> failedAt;
    std::string failMessage;
    // A second owner of the ad beside the copy captured in `load`; it stays empty for the rewarded
    // video, which is reached through Instance(). Members are destroyed in reverse order, so
    // `subs` goes before `load` lets go of the ad.
    std::shared_ptr<void> keep;
};

template <class Ad>
void Watch(Target& t, Ad& ad) {
    // The callbacks keep plain references to both arguments, so the ad and the Target must stay
    // alive and in place for as long as these can run.
    t.isLoaded = [&ad] { return ad.IsLoaded(); };
    t.subs.push_back(
        ad.OnAdLoaded().Subscribe([&t](const Unit&) { t.loadedAt = Runtime::Current().Time(); }));
    t.subs.push_back(ad.OnAdFailedToLoad().Subscribe([&t](const AdFailedToLoadEventArgs& e) {
        t.failedAt = Runtime::Current().Time();
        t.failMessage = e.message;
    }));
}

// Returned by pointer because Watch has stored the Target's address in its callbacks; moving the
// struct itself would leave them writing to the old place.
std::unique_ptr<Target> MakeTarget(const std::string& kind, const std::string& unit) {
    auto t = std::make_unique<Target>();
    t->kind = kind;
    if (kind == "rewarded") {
        Watch(*t, RewardBasedVideoAd::Instance());
        t->load = [unit] { RewardBasedVideoAd::Instance().LoadAd(AdRequest::Builder().Build(), unit); };
    } else if (kind == "interstitial") {
        auto ad = std::make_shared<InterstitialAd>(unit);
        Watch(*t, *ad);
        t->load = [ad] { ad->LoadAd(AdRequest::Builder().Build()); };
        t->keep = ad;
    } else {
        auto ad = std::make_shared<BannerView>(unit, AdSize::SmartBanner, AdPosition::Bottom);
        Watch(*t, *ad);
        t->load = [ad] { ad->LoadAd(AdRequest::Builder().Build()); };
        t->keep = ad;
    }
    return t;
}

struct NetworkCase {
    const char* name;
    bool online;
    bool fill;
    const char* unit;
    std::function<void()> midway;  // done 0.3 s after the request, when set
    bool fills;
    double outcomeAt;  // game seconds after the request
};

class AdNetworkTimings : public adtest::AdTest {};

TEST_F(AdNetworkTimings, RequestsFillOrFailOnTime) {
    // A request that lacks network, fill or a unit id at the start is due to fail at kFailSeconds,
    // even if the network returns. One that starts well runs to kFillSeconds and fails there if
    // the network or fill went away meanwhile.
    const NetworkCase cases[] = {
        {"online with fill", true, true, "unit", nullptr, true, AdNetwork::kFillSeconds},
        {"offline", false, true, "unit", nullptr, false, AdNetwork::kFailSeconds},
        {"fill off", true, false, "unit", nullptr, false, AdNetwork::kFailSeconds},
        {"no ad-unit id", true, true, "", nullptr, false, AdNetwork::kFailSeconds},
        {"network lost while waiting", true, true, "unit",
         [] { Runtime::Current().SetNetworkReachable(false); }, false, AdNetwork::kFillSeconds},
        {"fill stopped while waiting", true, true, "unit", [] { AdNetwork::SetFill(false); }, false,
         AdNetwork::kFillSeconds},
        {"network back while waiting does not rescue", false, true, "unit",
         [] { Runtime::Current().SetNetworkReachable(true); }, false, AdNetwork::kFailSeconds},
    };
    for (const auto& c : cases) {
        for (const char* kind : {"rewarded", "interstitial", "banner"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + kind);
            // Rows must not share state: the restart replaces the runtime and clears the trace,
            // which is later compared as a whole. The previous row's Target is already gone by
            // now.
            Restart();
            Frames(3);
            rt->SetNetworkReachable(c.online);
            AdNetwork::SetFill(c.fill);
            auto t = MakeTarget(kind, c.unit);
            const double start = rt->Time();
            t->load();
            EXPECT_FALSE(t->loadedAt || t->failedAt) << "delivered inside the load call";
            // Stops at the first frame time no more than half a frame short of the outcome, so
            // rounding in the summed clock cannot add or drop a frame. Even after that last step
            // the event must not have come; the two frames below have to bring it.
            while (rt->Time() < start + c.outcomeAt - kFrame / 2) {
                // The window is one frame wide around 0.3 s, so one step lands in it and the
                // change is made once, even when the clock does not hit 0.3 exactly.
                if (c.midway && rt->Time() >= start + 0.3 - kFrame / 2 &&
                    rt->Time() < start + 0.3 + kFrame / 2)
                    c.midway();
                Frames(1);
                ASSERT_FALSE(t->loadedAt || t->failedAt) << "early, at " << rt->Time() - start;
            }
            Frames(2);
            if (c.fills) {
                ASSERT_TRUE(t->loadedAt.has_value());
                EXPECT_FALSE(t->failedAt.has_value());
                EXPECT_TRUE(t->isLoaded());
            } else {
                ASSERT_TRUE(t->failedAt.has_value());
                EXPECT_FALSE(t->loadedAt.has_value());
                EXPECT_FALSE(t->isLoaded());
                EXPECT_FALSE(t->failMessage.empty());
            }
            // Reading the optional is valid because the ASSERT in the matching branch has already
            // ended the test if it was empty.
            const double at = (c.fills ? *t->loadedAt : *t->failedAt) - start;
            EXPECT_GE(at, c.outcomeAt - 1e-6);
            EXPECT_LE(at, c.outcomeAt + 2 * kFrame);
            // Comparing the whole list also rules out a second outcome for the same request.
            EXPECT_EQ(AdTrace(kind), (std::vector<std::string>{"load", c.fills ? "loaded" : "failed"}));
            EXPECT_EQ(AdNetwork::PendingCount(), 0);
        }
    }
}

TEST_F(AdNetworkTimings, EveryLoadEndsInExactlyOneEvent) {
    InterstitialAd ad("unit");
    int loaded = 0;
    auto sub = ad.OnAdLoaded().Subscribe([&](const Unit&) { ++loaded; });
    for (int i = 0; i < 3; ++i) ad.LoadAd(AdRequest::Builder().Build());
    // Loads on the same object are not merged: three calls give three pending requests, and later
    // three loaded events.
    EXPECT_EQ(AdNetwork::PendingCount(), 3);
    RunUntil(3.0);
    EXPECT_EQ(loaded, 3);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(AdNetwork::PendingCount(), 0);
}

TEST_F(AdNetworkTimings, AFailedReloadKeepsTheAdAlreadyLoaded) {
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest::Builder().Build());
    RunUntil(1.2);
    ASSERT_TRUE(ad.IsLoaded());
    AdNetwork::SetFill(false);
    // This request starts at about 1.2 s with fill off, so its failure falls before 2.0 s. It adds
    // a failed line to the trace but leaves the earlier ad ready to show.
    ad.LoadAd(AdRequest::Builder().Build());
    RunUntil(2.0);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(AdTrace("interstitial"), (std::vector<std::string>{"load", "loaded", "load", "failed"}));
}

TEST_F(AdNetworkTimings, RequestsMadeWithoutARuntimeAreDropped) {
    rt.reset();
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest::Builder().Build());
    // Without a runtime the request is not queued, so the runtime created next has nothing to pick
    // up and neither event fires.
    EXPECT_EQ(AdNetwork::PendingCount(), 0);
    rt = std::make_unique<Runtime>();
    int events = 0;
    auto a = ad.OnAdLoaded().Subscribe([&](const Unit&) { ++events; });
    auto b = ad.OnAdFailedToLoad().Subscribe([&](const AdFailedToLoadEventArgs&) { ++events; });
    RunUntil(2.0);
    EXPECT_EQ(events, 0);
}

TEST_F(AdNetworkTimings, ARuntimeEndingDropsWhatWasPending) {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    video.LoadAd(AdRequest::Builder().Build(), "unit");
    RunUntil(1.5);
    ASSERT_TRUE(video.IsLoaded());
    video.LoadAd(AdRequest::Builder().Build(), "unit");
    // Ends the runtime with the second load still waiting. `video` belonged to that runtime, so
    // the code below fetches the instance again instead of using the old reference.
    rt.reset();
    EXPECT_EQ(AdNetwork::PendingCount(), 0);

    // The video ad was the old runtime's; the new one's has loaded nothing.
    rt = std::make_unique<Runtime>();
    RewardBasedVideoAd& fresh = RewardBasedVideoAd::Instance();
    EXPECT_FALSE(fresh.IsLoaded());
    int loaded = 0;
    auto sub = fresh.OnAdLoaded().Subscribe([&](const Unit&) { ++loaded; });
    RunUntil(2.0);
    EXPECT_EQ(loaded, 0);
    // The new runtime gets its own frame job.
    fresh.LoadAd(AdRequest::Builder().Build(), "unit");
    // RunUntil takes an absolute game time: the load was made at about 2.0 s, which leaves it 1.5
    // s to fill.
    RunUntil(3.5);
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdNetworkTimings, AdFillScriptCommandSwitchesFill) {
    ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.LoadText("ad-fill off\nframes 1\nad-fill on\n", "fill", &error)) << error;
    rt->AddSystem(&script);
    Frames(1);
    EXPECT_FALSE(AdNetwork::Fill());
    Frames(2);
    EXPECT_TRUE(AdNetwork::Fill());
    // The runtime was given the address of a local and outlives this test body, so the player has
    // to be taken out before it goes out of scope.
    rt->RemoveSystem(&script);

    // A missing, an unknown and a surplus argument are each refused when the text is loaded,
    // before a frame has run.
    for (const char* bad : {"ad-fill\n", "ad-fill maybe\n", "ad-fill on off\n"}) {
        ScriptPlayer other;
        EXPECT_FALSE(other.LoadText(bad, "bad", &error)) << bad;
    }
}

}  // namespace
