// The autoplayer in the menus: which button it presses, when, and what it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/Autoplayer.hpp"
#include "engine/ui/Button.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace {

using Tarvel::Autoplay::Autoplayer;
using Tarvel::Autoplay::AutoplayerOptions;

// Runs an Autoplayer as a system of the fixture's runtime and logs each button click with its
// frame. A test calls Build, lays out buttons, runs frames, then reads the log.
class AutoplayerMenuTest : public uitest::UiFixture {
protected:
    void Build(AutoplayerOptions options) {
        player = std::make_unique<Autoplayer>(options);
        rt.AddSystem(player.get());
    }
    // Ends the player while the click log still exists; by member order alone the log would go
    // first.
    ~AutoplayerMenuTest() override { player.reset(); }

    engine::Button* MakeButton(const std::string& name, engine::SceneObject* canvas, engine::Vec2 at) {
        auto* b = MakeBox(name, canvas, at, {300, 160})->AddComponent<engine::Button>();
        // The handler outlives this call, so it holds its own copy of the name.
        b->OnClick()
            .Subscribe([this, name](const engine::Unit&) {
                clicks.push_back({name, rt.FrameCount()});
            })
            .AddTo(b);
        return b;
    }
    engine::SceneObject* MakeModal(const std::string& name) {
        engine::SceneObject* c = MakeCanvas(name, 100);
        c->GetComponent<engine::Canvas>()->SetModal(true);
        return c;
    }
    // Frames come back in click order, so the front is the earliest press.
    std::vector<long long> ClicksOf(const std::string& name) const {
        std::vector<long long> frames;
        for (const auto& c : clicks) {
            if (c.first == name) frames.push_back(c.second);
        }
        return frames;
    }

    std::unique_ptr<Autoplayer> player;
    std::vector<std::pair<std::string, long long>> clicks;
};

TEST_F(AutoplayerMenuTest, PressesAButtonOnceItHasShownAWhileAndNotAgainAtOnce) {
    AutoplayerOptions options;
    options.buttonDelay = 12;
    Build(options);
    MakeButton("StartButton", MakeCanvas("Menu"), {540, 960});
    Frames(60);
    const std::vector<long long> starts = ClicksOf("StartButton");
    ASSERT_GE(starts.size(), 1u);
    EXPECT_GE(starts[0], options.buttonDelay);
    // With a delay of 12, presses at 12 and 24 pass, 12 and 20 fail; a single press leaves nothing
    // to compare.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], options.buttonDelay);
}

TEST_F(AutoplayerMenuTest, NamesItDoesNotKnowAndHiddenButtonsAreLeftAlone) {
    Build({});
    engine::SceneObject* menu = MakeCanvas("Menu");
    MakeButton("LeaderboardButton", menu, {540, 1400});
    // The first test shows this name gets pressed, so here only being hidden can keep it
    // untouched.
    MakeButton("StartButton", menu, {540, 600})->Object().SetActive(false);
    Frames(120);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(AutoplayerMenuTest, TheRevivesVideoIsWatchedToTheEndBeforeItIsClosed) {
    const struct {
        bool takeRevive;
        const char* pressedFirst;
    } cases[] = {{true, "ReviveCircleButton"}, {false, "RestartButton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.takeRevive);
        clicks.clear();
        // Ends the previous case's player before Build constructs the next; assignment alone would
        // overlap them.
        player.reset();
        AutoplayerOptions options;
        options.buttonDelay = 10;
        options.rewardFrames = 120;
        options.takeRevive = c.takeRevive;
        Build(options);
        engine::SceneObject* stage = MakeCanvas("Stage");
        MakeButton("ReviveCircleButton", stage, {540, 1200});
        MakeButton("RestartButton", stage, {540, 500});
        // Longer than the 10-frame delay, so a first press is due.
        Frames(15);
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.front().first, c.pressedFirst);
        stage->SetActive(false);
        // The video's overlay, with its close button, over everything.
        const long long shown = rt.FrameCount();
        engine::SceneObject* overlay = MakeModal("Video");
        MakeButton("AdCloseButton", overlay, {900, 1700});
        // Outlasts the 120-frame reward wait, so both cases must have closed the video by the end.
        Frames(200);
        const std::vector<long long> closes = ClicksOf("AdCloseButton");
        ASSERT_FALSE(closes.empty());
        // Frames count on across cases, so both bounds start from a recorded frame: a revive
        // pressed at 12 bars closing before 132, while without one a video shown at 230 may close
        // from 240.
        const long long earliest =
            c.takeRevive ? clicks.front().second + options.rewardFrames : shown + options.buttonDelay;
        EXPECT_GE(closes.front(), earliest);
        // Hidden, not destroyed: the modal must not cover the next case's stage.
        overlay->SetActive(false);
    }
}

}  // namespace
