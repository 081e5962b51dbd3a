// While a full-screen ad, the sign-in dialog or the leaderboard screen covers the screen, neither
// the game's UI nor its touch gestures hear a single pointer event, the tap that closes it included.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ui/UiFixture.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Button.hpp"

using namespace engine;

namespace {

class OverlayInputBlocking : public uitest::UiFixture {
protected:
    OverlayInputBlocking() {
        GameServicesPlatform::Instance().Reset();
        GameServicesPlatform::Activate();
        // Registered after the UI system, as the app does, so it sees what the UI left.
        rt.AddSystem(&gestures);
        ball = rt.CreateObject("Ball");
        gestures.SetPicker([this](Vec2) { return ball; });
        subs.push_back(gestures.OnTouchStart().Subscribe([this](const TouchInfo&) { ++touchStarts; }));
        subs.push_back(gestures.OnTouchUp().Subscribe([this](const TouchInfo&) { ++touchUps; }));
        // A game button over the whole screen.
        SceneObject* canvas = MakeCanvas("Game");
        Button* button = MakeBox("GameButton", canvas, {540, 960}, {1080, 1920})->AddComponent<Button>();
        subs.push_back(button->OnClick().Subscribe([this](const Unit&) { ++gameClicks; }));
    }
    ~OverlayInputBlocking() override {
        subs.clear();
        rt.RemoveSystem(&gestures);
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
    }
    void RunSeconds(double s) {
        const double end = rt.Time() + s;
        while (rt.Time() + 1e-9 < end) Frames();
    }
    bool TapOn(const std::string& name) {
        SceneObject* obj = rt.Find(name);
        Vec2 centre;
        if (!obj || !UISystem::ScreenCentreOf(*obj, &centre)) return false;
        Tap(centre);
        return true;
    }
    int GameHeard() const { return touchStarts + touchUps + gameClicks; }

    TouchGestures gestures;
    SceneObject* ball = nullptr;
    std::vector<Disposable> subs;
    int touchStarts = 0;
    int touchUps = 0;
    int gameClicks = 0;
};

struct Overlay {
    const char* name;
    std::function<void()> open;
    const char* closeButton;
    std::function<bool()> showing;
};

TEST_F(OverlayInputBlocking, NothingReachesTheGameUntilTheOverlayHasGone) {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    InterstitialAd interstitial("unit");
    auto loadAndShow = [this](auto load, auto show) {
        return [this, load, show] {
            load();
            RunSeconds(AdNetwork::kFillSeconds + 0.1);
            show();
        };
    };
    const Overlay overlays[] = {
        {"rewarded video",
         loadAndShow([&] { video.LoadAd(AdRequest::Builder().Build(), "unit"); }, [&] { video.Show(); }),
         "AdCloseButton", [] { return AdOverlay::Get().Showing(); }},
        {"interstitial",
         loadAndShow([&] { interstitial.LoadAd(AdRequest::Builder().Build()); },
                     [&] { interstitial.Show(); }),
         "AdCloseButton", [] { return AdOverlay::Get().Showing(); }},
        {"sign-in dialog, cancelled", [] { Social::LocalUser().Authenticate(nullptr); }, "SignInCancelButton",
         [] { return GameServicesPlatform::Instance().Dialog().Showing(); }},
        {"sign-in dialog, signed in", [] { Social::LocalUser().Authenticate(nullptr); }, "SignInButton",
         [] { return GameServicesPlatform::Instance().Dialog().Showing(); }},
        // Shown only to a signed-in player: the row above signed in.
        {"leaderboard screen", [] { Social::ShowLeaderboardUI(); }, "LeaderboardCloseButton",
         [] { return GameServicesPlatform::Instance().Screen().Showing(); }},
    };
    // Corners, edges and the middle of a 1080x1920 screen, in top-left pixels.
    const Vec2 points[] = {{5, 5}, {1075, 5}, {540, 960}, {5, 1915}, {1075, 1915}, {540, 1900}, {200, 300}};
    for (const auto& o : overlays) {
        SCOPED_TRACE(o.name);
        o.open();
        Frames();
        ASSERT_TRUE(o.showing());
        const int before = GameHeard();
        for (Vec2 p : points) Tap(p);
        // A finger dragged across the screen and lifted elsewhere.
        input.InjectDown(0, {100, 100});
        Frames();
        input.InjectMove(0, {900, 1800});
        Frames();
        input.InjectUp(0, {900, 1800});
        Frames();
        EXPECT_TRUE(o.showing()) << "a tap outside its buttons closed it";
        ASSERT_TRUE(TapOn(o.closeButton));
        Frames();
        EXPECT_FALSE(o.showing());
        EXPECT_FALSE(input.ModalActive());
        EXPECT_EQ(GameHeard(), before) << "the game heard " << touchStarts << " starts, " << touchUps
                                       << " ups, " << gameClicks << " clicks";
        // Once it has gone the game hears taps again (so the counts above could have moved).
        Tap({540, 960});
        EXPECT_EQ(GameHeard(), before + 3) << "a touch start, a touch up and a click";
    }
}

}  // namespace
