#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PanelFixture.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ui/Text.hpp"
#include "ui/ReviveCircleUI.hpp"

namespace {

constexpr double kFrame = engine::Runtime::kFixedDelta;

class ReviveCircleTest : public paneltest::PanelFixture {
protected:
    // The play scene with the ads controller beside it; `fill` decides whether its video loads.
    void LoadStage(bool fill) {
        // The controller outlives scenes: start each case with a fresh one.
        if (Tarvel::RewardAds* old = Tarvel::RewardAds::Find()) rt.Destroy(&old->Object());
        Frames();
        engine::AdNetwork::Reset();  // this runtime's network drops what the last case left
        engine::AdNetwork::SetFill(fill);
        LoadScene(
            "SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); },
            [] { Tarvel::RewardAds::CreateObject(); });
        RunFor(engine::AdNetwork::kFillSeconds + 0.1);
        auto* ads = Tarvel::RewardAds::Find();
        ASSERT_NE(ads, nullptr);
        ASSERT_EQ(ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded(), fill);
        panel = PanelOf<Tarvel::ReviveCircleUI>("ReviveCircle");
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->rewardAds.Get(), ads);
    }
    // Shows the countdown as the stage scene does at game over; returns when the show has finished.
    double ShowCountdown() {
        trace.Clear();
        ShowPanel("ReviveCircle", "SceneStage");
        return TimeOf("panel_shown", "name", "ReviveCircle");
    }
    std::string Count() { return PanelOf<engine::Text>("Count")->GetText(); }

    Tarvel::ReviveCircleUI* panel = nullptr;
};

TEST_F(ReviveCircleTest, DoingNothingCountsDownFromSixThenShowsTheResult) {
    LoadStage(true);
    const double shown = ShowCountdown();
    ASSERT_GE(shown, 0.0);
    EXPECT_EQ(Count(), "6") << "count + 1 as soon as the show has finished";
    RunFor(7.0);

    std::vector<std::string> numbers;
    for (const auto& e : trace.Events("text")) {
        if (e["object"] != "Count") continue;
        numbers.push_back(e["text"]);
        const double expectedAt = shown + static_cast<double>(numbers.size());
        EXPECT_NEAR(e["t"].get<double>(), expectedAt, 1.5 * kFrame) << "after " << e["text"];
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));

    // At 0, in the same step: the countdown goes, the result comes.
    EXPECT_EQ(PanelTrace(), (std::vector<std::string>{"panel_show:ReviveCircle", "panel_shown:ReviveCircle",
                                                      "panel_hide:ReviveCircle", "panel_show:Result",
                                                      "panel_shown:Result"}));
    EXPECT_NEAR(TimeOf("panel_show", "name", "Result"), shown + 6.0, 1.5 * kFrame);
    EXPECT_EQ(TimeOf("panel_hide", "name", "ReviveCircle"), TimeOf("panel_show", "name", "Result"));
    EXPECT_FALSE(engine::UIManager::IsVisible("ReviveCircle", "SceneStage"));
    EXPECT_TRUE(engine::UIManager::IsVisible("Result", "SceneStage"));
    EXPECT_TRUE(AdTrace("rewarded").empty()) << "no video was asked for";
}

// The offer never outlives its answer: a video that ends without its reward, one that cannot be
// shown, and a press with nothing loaded all hand over to the result at once, as a countdown run
// out would; the count stops at the number shown.
TEST_F(ReviveCircleTest, ThePressStopsTheCountAndAVideoWithoutItsRewardGoesStraightToTheResult) {
    enum class Ending { CloseButton, BackKey, NothingLoaded };
    struct Case {
        const char* what;
        double pressAfter;  // seconds after the show
        const char* shownAtPress;
        Ending ending;
    };
    const Case cases[] = {
        {"closed early by its button", 0.5, "6", Ending::CloseButton},
        {"closed early by the back key", 2.5, "4", Ending::BackKey},
        {"closed early, last second", 5.5, "1", Ending::CloseButton},
        {"nothing loaded", 0.5, "6", Ending::NothingLoaded},
        {"nothing loaded, later", 3.5, "3", Ending::NothingLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadStage(c.ending != Ending::NothingLoaded);
        ShowCountdown();
        RunFor(c.pressAfter);
        ASSERT_EQ(Count(), c.shownAtPress);
        ASSERT_TRUE(TapOn("ReviveCircleButton"));
        EXPECT_EQ(panel->RunningTaskCount(), 0);
        const auto video = AdTrace("rewarded");
        const bool shown = c.ending == Ending::CloseButton || c.ending == Ending::BackKey;
        EXPECT_EQ(std::count(video.begin(), video.end(), "show"), shown ? 1 : 0);
        if (shown) {
            // The video covers the screen (game time stands still); the player leaves it early.
            Frames(5);
            EXPECT_EQ(TimeOf("panel_show", "name", "Result"), -1.0) << "not while the video plays";
            if (c.ending == Ending::CloseButton) {
                ASSERT_TRUE(TapOn("AdCloseButton"));
            } else {
                input.InjectBack();
            }
            Frames(3);
        } else {
            Frames();
        }
        EXPECT_EQ(Count(), c.shownAtPress) << "the count never moves again";
        EXPECT_EQ(PanelTrace().back(), "panel_show:Result");
        RunFor(7.0);
        EXPECT_FALSE(engine::UIManager::IsVisible("ReviveCircle", "SceneStage"));
        EXPECT_TRUE(engine::UIManager::IsVisible("Result", "SceneStage"));
        EXPECT_EQ(trace.Count("value"), 0) << "no reward, no revive";
        int results = 0;
        for (const auto& e : trace.Events("panel_show")) results += e["name"] == "Result";
        EXPECT_EQ(results, 1);
    }
}

TEST_F(ReviveCircleTest, AFullVideoGrantsTheReviveOnceAndNoResult) {
    LoadStage(true);
    ShowCountdown();
    RunFor(1.5);
    ASSERT_TRUE(TapOn("ReviveCircleButton"));
    // Game time stands still under the video; its countdown runs a fixed step per frame.
    Frames(static_cast<int>(engine::AdOverlay::kRewardSeconds / kFrame) + 10);
    ASSERT_TRUE(TapOn("AdCloseButton"));
    Frames(3);
    RunFor(7.0);
    int rewards = 0;
    for (const auto& e : trace.Events("value")) rewards += e["name"] == "RewardHandler" && e["value"] == true;
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(TimeOf("panel_show", "name", "Result"), -1.0);
}

TEST_F(ReviveCircleTest, NoThanksGoesToTheResultAtOnce) {
    for (const double after : {0.2, 3.5}) {
        SCOPED_TRACE(after);
        LoadStage(true);
        ShowCountdown();
        RunFor(after);
        const std::string count = Count();
        ASSERT_TRUE(TapOn("ReviveDeclineButton"));
        EXPECT_NEAR(TimeOf("panel_show", "name", "Result"), rt.Time(), 1e-6) << "in the frame of the tap";
        EXPECT_EQ(Count(), count);
        EXPECT_EQ(panel->RunningTaskCount(), 0);
        const auto video = AdTrace("rewarded");
        EXPECT_EQ(std::count(video.begin(), video.end(), "show"), 0);
        RunFor(7.0);
        EXPECT_FALSE(engine::UIManager::IsVisible("ReviveCircle", "SceneStage"));
        EXPECT_TRUE(engine::UIManager::IsVisible("Result", "SceneStage"));
    }
}

TEST_F(ReviveCircleTest, EveryShowStartsTheCountFromTheTop) {
    LoadStage(false);
    ShowCountdown();
    RunFor(2.5);
    ASSERT_TRUE(TapOn("ReviveCircleButton"));
    ASSERT_EQ(Count(), "4");
    engine::UIManager::Hide("ReviveCircle", "SceneStage", false, false);
    RunFor(0.5);

    const double shown = ShowCountdown();
    EXPECT_EQ(Count(), "6");
    RunFor(1.0 + 2 * kFrame);
    EXPECT_EQ(Count(), "5");
    EXPECT_NEAR(TimeOf("text", "text", "5"), shown + 1.0, 1.5 * kFrame);

    // A new run is a new scene: its countdown starts from 6 as well.
    LoadStage(false);
    ShowCountdown();
    EXPECT_EQ(Count(), "6");
}

}  // namespace
