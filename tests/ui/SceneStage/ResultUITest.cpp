#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../PanelFixture.hpp"
#include "engine/ui/Text.hpp"
#include "ui/SceneStage/ResultUI.hpp"

namespace {

class ResultPanelTest : public paneltest::PanelFixture {
protected:
    // A run that ended at `stage` with the result panel up.
    void EndRunAt(long long stage) {
        LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
        doc.StageCount = stage;
        ShowPanel("Result", "SceneStage");
    }
    // Positions in the trace of the "score" writes and of the debug lines.
    std::vector<size_t> Positions(const std::string& event, const std::string& key = "") const {
        std::vector<size_t> out;
        const auto& lines = trace.Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i]["event"] != event) continue;
            if (!key.empty() && lines[i]["key"] != key) continue;
            out.push_back(i);
        }
        return out;
    }
};

// The run is recorded as the result shows, before any tap: a tab closed on the result keeps it.
TEST_F(ResultPanelTest, TheShowingKeepsTheBestOfTheRecordedScoreAndTheRunAndEitherButtonLeaves) {
    struct Case {
        const char* what;
        long long recorded, stage;
        const char* button;
    };
    const Case cases[] = {
        {"a lower run keeps the best and stores nothing", 20, 7, "RestartButton"},
        {"a higher run", 3, 9, "BackButton"},
        {"the same count stores nothing", 5, 5, "RestartButton"},
        {"first run on a fresh install", 0, 1, "BackButton"},
        {"a lower run, leaving for the menu", 40, 2, "BackButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::OpenInMemory();
        user.score = c.recorded;
        doc._gameCount = 1;
        trace.Clear();
        EndRunAt(c.stage);

        EXPECT_EQ(user.score.Value(), std::max(c.stage, c.recorded));
        const auto writes = Positions("settings_write", "score");
        if (c.stage <= c.recorded) {
            EXPECT_TRUE(writes.empty());
        } else {
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(engine::Settings::Current().GetInt64("score", -1), c.stage);
        }
        const auto logs = Positions("log");
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(trace.Lines()[logs[0]]["level"], "debug");
        EXPECT_EQ(trace.Lines()[logs[0]]["message"],
                  Tarvel::GameDocument::LeaderBoardID() + " : " + std::to_string(c.stage));
        if (!writes.empty()) {
            EXPECT_LT(writes[0], logs[0]) << "the score is stored before the line";
        }
        EXPECT_EQ(trace.Count("social"), 0) << "nothing goes to the online leaderboard from here";

        ASSERT_TRUE(TapOn(c.button));
        EXPECT_EQ(Positions("log").size(), 1u) << "the button records nothing more";
        EXPECT_EQ(Positions("settings_write", "score"), writes);
        const bool restart = std::string(c.button) == "RestartButton";
        EXPECT_EQ(doc._gameCount, 2) << "every run left through the result counts";
        EXPECT_EQ(doc._previousSceneName, "SceneStage");
        EXPECT_EQ(doc._currentSceneName, restart ? "SceneStage" : "SceneMain");
        RunFor(0.1);
        EXPECT_GE(TimeOf("scene_loaded", "scene", "SceneLoading"), 0.0);
    }
}

// The panel stays up while the scene switch runs: a second tap must not count a second run or
// start a second switch, whichever button it hits.
TEST_F(ResultPanelTest, OnlyTheFirstTapLeaves) {
    struct Case {
        const char* first;
        const char* second;
        int gameCount;
        const char* target;
    };
    for (const Case& c : {Case{"RestartButton", "RestartButton", 2, "SceneStage"},
                          Case{"RestartButton", "BackButton", 2, "SceneStage"},
                          Case{"BackButton", "RestartButton", 2, "SceneMain"}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        doc._gameCount = 1;
        trace.Clear();
        EndRunAt(6);
        ASSERT_TRUE(TapOn(c.first));
        ASSERT_TRUE(TapOn(c.second));
        RunFor(0.2);
        EXPECT_EQ(doc._gameCount, c.gameCount);
        EXPECT_EQ(doc._currentSceneName, c.target);
        EXPECT_EQ(trace.Count("log"), 1);
        int loadingScenes = 0;
        for (const auto& e : trace.Events("scene_loaded")) loadingScenes += e["scene"] == "SceneLoading";
        EXPECT_EQ(loadingScenes, 1);
    }
}

// The interstitial comes at set-ups where the count is a multiple of 3: a run that went back to
// the menu counts as much as a restart, so starting from the menu cannot bring one every run.
TEST_F(ResultPanelTest, EveryRunLeftThroughTheResultCountsWhicheverButton) {
    for (const char* button : {"RestartButton", "BackButton", "BackButton"}) {
        EndRunAt(4);
        ASSERT_TRUE(TapOn(button));
    }
    EXPECT_EQ(doc._gameCount, 4);
}

TEST_F(ResultPanelTest, TheCardShowsTheRunAndTheBestAndSaysWhenTheRunBeatsIt) {
    struct Case {
        long long recorded, stage;
        const char* best;
    };
    for (const Case& c :
         {Case{0, 1, "New best!"}, Case{42, 7, "Best 42"}, Case{7, 7, "Best 7"}, Case{12, 13, "New best!"}}) {
        SCOPED_TRACE(testing::Message() << c.stage << " after " << c.recorded);
        user.score = c.recorded;
        trace.Clear();
        EndRunAt(c.stage);
        EXPECT_EQ(PanelOf<engine::Text>("ResultScore")->GetText(), std::to_string(c.stage));
        EXPECT_EQ(PanelOf<engine::Text>("ResultBest")->GetText(), c.best);
        // Traced like every label, so a script can read what the player was shown.
        bool traced = false;
        for (const auto& e : trace.Events("text"))
            traced |= e["object"] == "ResultBest" && e["text"] == c.best;
        EXPECT_TRUE(traced);
    }
}

// SHARE passes the run on and leaves the player on the result: nothing is recorded, nothing
// switches, and either other button still leaves afterwards. Pressed again, it shares again.
TEST_F(ResultPanelTest, ShareSaysTheRunAndStaysOnTheResult) {
    struct Case {
        long long recorded, stage;
        const char* text;
    };
    for (const Case& c : {Case{42, 7, "I swung up to stage 7 in Upswing (my best: 42). Your turn."},
                          Case{12, 13, "I swung up to stage 13 in Upswing, a new best! Your turn."}}) {
        SCOPED_TRACE(c.stage);
        user.score = c.recorded;
        EndRunAt(c.stage);
        trace.Clear();
        doc._currentSceneName = "";
        ASSERT_TRUE(TapOn("ShareButton"));
        ASSERT_TRUE(TapOn("ShareButton"));
        const auto shares = trace.Events("share");
        ASSERT_EQ(shares.size(), 2u);
        EXPECT_EQ(shares[0]["text"], c.text);
        EXPECT_EQ(trace.Count("settings_write"), 0) << "nothing recorded by a share";
        EXPECT_EQ(doc._currentSceneName, "") << "no switch asked for";
        EXPECT_TRUE(engine::UIManager::IsVisible("Result", "SceneStage"));
        ASSERT_TRUE(TapOn("BackButton"));
        EXPECT_EQ(doc._currentSceneName, "SceneMain") << "the other buttons still leave";
    }
}

// A verified run's link goes last, so no words of the text run into the address.
TEST(ResultShareText, TheLinkToTheRunComesLastWhenThereIsOne) {
    using Tarvel::UI::SceneStage::ResultUI;
    const std::string link = "http://127.0.0.1:8080/?run=42";
    EXPECT_EQ(ResultUI::ShareText(7, 12, link),
              "I swung up to stage 7 in Upswing (my best: 12). Your turn. Watch the run: " + link);
    EXPECT_EQ(ResultUI::ShareText(13, 12, link),
              "I swung up to stage 13 in Upswing, a new best! Your turn. Watch the run: " + link);
    EXPECT_EQ(ResultUI::ShareText(7, 12, ""), "I swung up to stage 7 in Upswing (my best: 12). Your turn.");
}

}  // namespace
