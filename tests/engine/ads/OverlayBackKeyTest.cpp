// The device back key while a full-screen overlay shows closes that overlay as its close or cancel
// button would, and never reaches the panel manager's back-button event (whose handler quits).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ui/UiFixture.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"

using namespace engine;

namespace {

class OverlayBackKey : public uitest::UiFixture {
protected:
    OverlayBackKey() {
        GameServicesPlatform::Instance().Reset();
        GameServicesPlatform::Activate();
        // Stands in for the game's handler, which quits when there is nothing to go back to.
        UIManager::AddBackButtonHandler([this] {
            ++backEvents;
            rt.Quit();
        });
        subs.push_back(
            RewardBasedVideoAd::Instance().OnAdRewarded().Subscribe([this](const Reward&) { ++rewards; }));
    }
    ~OverlayBackKey() override {
        subs.clear();
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
    }
    void RunSeconds(double s) {
        const double end = rt.Time() + s;
        while (rt.Time() + 1e-9 < end) Frames();
    }
    void Back() {
        input.InjectBack();
        Frames();
    }
    // The canvases the back key went to, in order.
    std::vector<std::string> BackTargets() const {
        std::vector<std::string> out;
        for (const auto& line : trace.Events("back_to_overlay")) out.push_back(line["canvas"]);
        return out;
    }
    std::vector<std::string> AdTrace(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& line : trace.Events("ad")) {
            if (line["kind"] == kind) out.push_back(line["what"]);
        }
        return out;
    }

    std::vector<Disposable> subs;
    int backEvents = 0;
    int rewards = 0;
};

TEST_F(OverlayBackKey, BackClosesEachOverlayAndTheGameDoesNotQuit) {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    InterstitialAd interstitial("unit");
    auto loadAndShow = [this](auto load, auto show) {
        return [this, load, show] {
            load();
            RunSeconds(AdNetwork::kFillSeconds + 0.1);
            show();
        };
    };
    std::optional<bool> signedIn;
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> showing;
        const char* canvas;
    };
    const Case cases[] = {
        {"rewarded video",
         loadAndShow([&] { video.LoadAd(AdRequest::Builder().Build(), "unit"); }, [&] { video.Show(); }),
         [] { return AdOverlay::Get().Showing(); }, "AdScreen"},
        {"interstitial",
         loadAndShow([&] { interstitial.LoadAd(AdRequest::Builder().Build()); },
                     [&] { interstitial.Show(); }),
         [] { return AdOverlay::Get().Showing(); }, "AdScreen"},
        {"sign-in dialog", [&] { Social::LocalUser().Authenticate([&](bool ok) { signedIn = ok; }); },
         [] { return GameServicesPlatform::Instance().Dialog().Showing(); }, "SignInDialog"},
        // The screen shows for a signed-in player only.
        {"leaderboard screen",
         [] {
             Social::LocalUser().Authenticate(nullptr);
             GameServicesPlatform::Instance().Dialog().SignIn();
             Social::ShowLeaderboardUI();
         },
         [] { return GameServicesPlatform::Instance().Screen().Showing(); }, "LeaderboardScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        c.open();
        Frames();
        ASSERT_TRUE(c.showing());
        Back();
        Frames();  // the close's events come through the main-thread queue
        EXPECT_FALSE(c.showing());
        EXPECT_EQ(rt.Find(c.canvas), nullptr);
        EXPECT_FALSE(input.ModalActive());
        EXPECT_EQ(BackTargets(), std::vector<std::string>{c.canvas});
        EXPECT_EQ(backEvents, 0);
        EXPECT_FALSE(rt.QuitRequested());
    }
    // What closing meant for each: the video ended early without its reward, the dialog was cancelled.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(signedIn, false);
    EXPECT_FALSE(rt.TimePaused());

    // With nothing covering the screen the key is the game's again: one event, no overlay trace.
    trace.Clear();
    Back();
    EXPECT_EQ(backEvents, 1);
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_TRUE(BackTargets().empty());
}

TEST_F(OverlayBackKey, BackDuringARewardedVideoAfterItsCountdownKeepsTheReward) {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    video.LoadAd(AdRequest::Builder().Build(), "unit");
    RunSeconds(AdNetwork::kFillSeconds + 0.1);
    video.Show();
    Frames();
    // Halfway: back ends it, and the countdown never finishes behind the player's back.
    RunSeconds(AdOverlay::kRewardSeconds / 2);
    Back();
    RunSeconds(AdOverlay::kRewardSeconds);
    EXPECT_EQ(rewards, 0);
    const auto cut = AdTrace("rewarded");
    EXPECT_EQ(std::count(cut.begin(), cut.end(), "rewarded"), 0);
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.back(), "closed");
    ASSERT_FALSE(AdOverlay::Get().Showing());

    video.LoadAd(AdRequest::Builder().Build(), "unit");
    RunSeconds(AdNetwork::kFillSeconds + 0.1);
    video.Show();
    Frames();
    RunSeconds(AdOverlay::kRewardSeconds + 0.1);
    ASSERT_TRUE(AdOverlay::Get().RewardGranted());
    Back();
    Frames();
    EXPECT_FALSE(AdOverlay::Get().Showing());
    EXPECT_EQ(rewards, 1);
    const auto ad = AdTrace("rewarded");
    ASSERT_GE(ad.size(), 2u);
    EXPECT_EQ(ad[ad.size() - 2], "rewarded");
    EXPECT_EQ(ad.back(), "closed");
    EXPECT_EQ(backEvents, 0);
}

TEST_F(OverlayBackKey, OnlyTheTopMostModalCanvasHearsTheKey) {
    std::vector<std::string> heard;
    SceneObject* low = MakeCanvas("Low", 10);
    low->GetComponent<Canvas>()->SetModal(true);
    low->GetComponent<Canvas>()->SetBackHandler([&] { heard.push_back("low"); });
    SceneObject* high = MakeCanvas("High", 20);
    high->GetComponent<Canvas>()->SetModal(true);
    high->GetComponent<Canvas>()->SetBackHandler([&, high] {
        heard.push_back("high");
        rt.Destroy(high);  // a handler may take its own canvas down
    });
    // A non-modal canvas above them does not count.
    MakeCanvas("Hud", 30);
    Frames();
    Back();
    EXPECT_EQ(heard, std::vector<std::string>{"high"});
    Back();
    EXPECT_EQ(heard, (std::vector<std::string>{"high", "low"}));
    // A modal canvas without a handler swallows the key.
    low->GetComponent<Canvas>()->SetBackHandler(nullptr);
    Back();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(backEvents, 0);
    const auto lines = trace.Events("back_to_overlay");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["canvas"], "Low");
    EXPECT_EQ(lines[2]["handled"], false);
    // Hidden, it gives the key back to the game.
    low->GetComponent<Canvas>()->SetEnabled(false);
    Back();
    EXPECT_EQ(backEvents, 1);
}

}  // namespace
