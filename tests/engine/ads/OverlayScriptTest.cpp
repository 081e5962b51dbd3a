// Scripts drive the stand-in clients as a player would: `ad-fill`, `network`, and clicks on the
// overlays' buttons, waiting on their `ad` and `social` trace lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/UiFixture.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"

using namespace engine;

namespace {

class OverlayScript : public uitest::UiFixture {
protected:
    OverlayScript() {
        GameServicesPlatform::Instance().Reset();
        GameServicesPlatform::Activate();
    }
    ~OverlayScript() override {
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
    }
    // Plays `text` to its end (or a frame cap) and returns its exit status, with the failure if any.
    // The runtime quits when a script ends, so a test plays one script.
    int Play(const std::string& text, std::string* failure,
             const std::function<void(ScriptPlayer&)>& addCommands = nullptr) {
        ScriptPlayer script;
        if (addCommands) addCommands(script);
        std::string error;
        if (!script.LoadText(text, "overlay", &error)) {
            *failure = error;
            return 2;
        }
        rt.AddSystem(&script);
        for (int i = 0; i < 2000 && script.GetStatus() == ScriptPlayer::Status::Running; ++i) Frames();
        rt.RemoveSystem(&script);
        *failure = script.FailureMessage();
        return script.ExitStatus();
    }
};

TEST_F(OverlayScript, ARewardedVideoIsWatchedToItsRewardAndClosed) {
    MobileAds::SetPauseWhileFullScreen(true);
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    int loads = 0;
    // A tiny game: load at once and again after every failure; show whatever loads.
    std::vector<Disposable> subs;
    auto load = [&] {
        ++loads;
        video.LoadAd(AdRequest::Builder().Build(), "unit");
    };
    subs.push_back(video.OnAdFailedToLoad().Subscribe([&](const AdFailedToLoadEventArgs&) { load(); }));
    subs.push_back(video.OnAdLoaded().Subscribe([&](const Unit&) { video.Show(); }));

    load();
    std::string failure;
    // Fill stops before the load comes due, so it fails when it does.
    const int status = Play(
        "ad-fill off\n"
        "until ad kind=rewarded what=failed within 2\n"
        "ad-fill on\n"
        "until ad kind=rewarded what=opening within 2\n"
        "# game time stands still while the video plays: wait on its trace, not on seconds\n"
        "until ad kind=rewarded what=rewarded\n"
        "click AdCloseButton\n"
        "until ad kind=rewarded what=closed within 1\n",
        &failure);
    EXPECT_EQ(status, 0) << failure;
    // The reload inside the failure event can come before the script's `ad-fill on` in that frame.
    int failed = 0;
    for (const auto& l : trace.Events("ad")) failed += l["kind"] == "rewarded" && l["what"] == "failed";
    EXPECT_GE(failed, 1);
    EXPECT_EQ(loads, failed + 1) << "one reload per failure";
    EXPECT_FALSE(AdOverlay::Get().Showing());
    EXPECT_FALSE(rt.TimePaused());
}

TEST_F(OverlayScript, SignInIsRefusedOfflineThenCancelledThenGrantedAndTheLeaderboardClosed) {
    int answers = 0;
    bool last = false;
    // The game's side: a leaderboard button that signs in and then shows the screen.
    const auto addButton = [&](ScriptPlayer& script) {
        script.AddCommand(
            "test-leaderboard-button",
            [](const std::vector<std::string>& a) { return ScriptPlayer::ExpectCount(a, 0, 0); },
            [&](const std::vector<std::string>&) -> ScriptPlayer::Blocker {
                Social::LocalUser().Authenticate([&](bool ok) {
                    ++answers;
                    last = ok;
                    if (ok) Social::ShowLeaderboardUI();
                });
                return nullptr;
            });
    };
    std::string failure;
    const int status = Play(
        "network off\n"
        "test-leaderboard-button\n"
        "until social what=authenticate ok=false within 1\n"
        "network on\n"
        "test-leaderboard-button\n"
        "click SignInCancelButton\n"
        "until social what=authenticate ok=false within 1\n"
        "test-leaderboard-button\n"
        "click SignInButton\n"
        "# the screen opens inside the sign-in's answer: an `until` sees only lines after it starts\n"
        "until social what=leaderboard ok=true within 1\n"
        "click LeaderboardCloseButton\n"
        "frames 1\n",
        &failure, addButton);
    EXPECT_EQ(status, 0) << failure;
    EXPECT_EQ(answers, 3);
    EXPECT_TRUE(last);
    EXPECT_TRUE(Social::LocalUser().Authenticated());
    EXPECT_FALSE(GameServicesPlatform::Instance().Screen().Showing());
}

}  // namespace
