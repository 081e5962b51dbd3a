/*
 * Checks what the player sees and can tap while an ad is up, using the scene objects that the
 * overlay view builds. Each test loads an ad, lets game time pass, shows it, and then looks up
 * canvases, labels and buttons by name. The overlay's own state changes at once, but the scene
 * follows on a later frame, so frames are run between an action and a look at the scene. The
 * banner test also measures the strip's place on a 1080 by 1920 screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ui/UiFixture.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/AdOverlayView.hpp"
#include "engine/ads/BannerView.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {

class AdOverlayViewTest : public uitest::UiFixture {
protected:
    // Counts game time, which has to be moving: with the clock stopped by a pause this loop would
    // not end.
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
    // A missing label gives a text of its own, so a label that exists but is empty can be told
    // apart from one that was never built.
    std::string LabelOf(const std::string& name) {
        SceneObject* obj = rt.Find(name);
        Text* text = obj ? obj->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : "<missing>";
    }
};

TEST_F(AdOverlayViewTest, TheRewardedVideoCoversTheScreenUntilAdCloseButton) {
    // A game button under the ad must not hear the taps meant for the ad.
    SceneObject* game = MakeCanvas("Game");
    SceneObject* under = MakeBox("UnderButton", game, {540, 960}, {1080, 1920});
    int gameClicks = 0;
    Button* b = under->AddComponent<Button>();
    b->OnClick().Subscribe([&](const Unit&) { ++gameClicks; }).AddTo(b);

    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    video.LoadAd(AdRequest::Builder().Build(), "unit");
    RunSeconds(1.1);
    video.Show();
    Frames();
    ASSERT_NE(rt.Find("AdScreen"), nullptr);
    ASSERT_NE(rt.Find("AdCloseButton"), nullptr);
    EXPECT_EQ(LabelOf("AdTitle"), "Advertisement");
    EXPECT_EQ(LabelOf("AdCountdown"), "Reward in 5 s");
    EXPECT_TRUE(input.ModalActive());
    RunSeconds(1.0);
    // About 4 s of the 5 are left, and the label shows whole seconds.
    EXPECT_EQ(LabelOf("AdCountdown"), "Reward in 4 s");

    // Kept for the last tap too, when AdTitle no longer exists to be measured.
    Vec2 centre;
    ASSERT_TRUE(UISystem::ScreenCentreOf(*rt.Find("AdTitle"), &centre));
    Tap(centre);
    EXPECT_TRUE(AdOverlay::Get().Showing()) << "a tap on the ad itself does not close it";
    EXPECT_EQ(gameClicks, 0);

    // With the second above this makes 5.1 s, just past the countdown.
    RunSeconds(4.1);
    EXPECT_EQ(LabelOf("AdCountdown"), "Reward granted");
    ASSERT_TRUE(TapOn("AdCloseButton"));
    EXPECT_FALSE(AdOverlay::Get().Showing());
    // Closing clears Showing() at once, but the canvas and its modal hold on input are checked
    // only after a frame.
    Frames();
    EXPECT_EQ(rt.Find("AdScreen"), nullptr);
    EXPECT_FALSE(input.ModalActive());
    EXPECT_EQ(gameClicks, 0);
    Tap(centre);
    EXPECT_EQ(gameClicks, 1) << "the game hears taps again once the ad is gone";
}

TEST_F(AdOverlayViewTest, TheInterstitialHasNoCountdown) {
    InterstitialAd ad("unit");
    ad.LoadAd(AdRequest::Builder().Build());
    RunSeconds(1.1);
    ad.Show();
    Frames();
    EXPECT_EQ(LabelOf("AdTitle"), "Advertisement");
    EXPECT_EQ(LabelOf("AdCountdown"), "");
    int closed = 0;
    auto sub = ad.OnAdClosed().Subscribe([&](const Unit&) { ++closed; });
    ASSERT_TRUE(TapOn("AdCloseButton"));
    Frames();
    EXPECT_EQ(closed, 1);
}

TEST_F(AdOverlayViewTest, TheBannerIsAFullWidthStripAtTheBottom) {
    BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner.LoadAd(AdRequest::Builder().Build());
    banner.Show();
    Frames();
    // Show before the load has finished is remembered, so the strip appears on loading without a
    // second call.
    EXPECT_EQ(rt.Find("AdBannerStrip"), nullptr) << "nothing to show before it loads";
    RunSeconds(1.1);
    SceneObject* strip = rt.Find("AdBannerStrip");
    ASSERT_NE(strip, nullptr);
    auto rect = strip->GetComponent<RectTransform>()->ScreenRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->x, 0.0f, 0.5f);
    EXPECT_NEAR(rect->w, 1080.0f, 0.5f);
    // Screen y grows downwards here, so the strip's lower edge, y plus height, must meet 1920.
    EXPECT_NEAR(rect->y + rect->h, 1920.0f, 0.5f);
    EXPECT_NEAR(rect->h, AdOverlayView::kBannerHeight, 0.5f);
    EXPECT_FALSE(input.ModalActive()) << "a banner leaves the game playable";
    banner.Hide();
    Frames();
    EXPECT_EQ(rt.Find("AdBannerStrip"), nullptr);
}

}  // namespace
