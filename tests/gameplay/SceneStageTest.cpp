// The play scene's controller: its start-up and the end-of-run handlers' ties to the component.
#include <gtest/gtest.h>

#include "StageFixture.hpp"

namespace {

// Checks what the stage controller does when its scene loads and when IsGameOver is set, mostly
// through the order and number of trace lines. Tests set document or reward values first, then
// load the scene or raise the flag. The document outlives a scene, so handlers left over from an
// earlier controller would show up as doubled sounds and panels.
class SceneStageTest : public stagetest::StageFixture {
protected:
    // Index of the first trace line with this event (and name or what), or -1.
    int IndexOf(const std::string& event, const std::string& key, const std::string& value) const {
        const auto& lines = trace.Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            // The key is looked for before it is read, because not every event carries it and
            // reading a missing key from a const json object is undefined.
            if (lines[i]["event"] == event && lines[i].contains(key) && lines[i][key] == value)
                return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(SceneStageTest, StartUpResetsTheRunAndPlaysTheMusic) {
    // Leftovers of an earlier run, each different from what start-up must set.
    doc.StageCount = 17;
    doc.IsRevive = true;
    doc._isActiveAlive = false;
    LoadStage();
    EXPECT_EQ(doc.StageCount.Value(), 1) << "0 at the start, 1 after the opening stretch";
    EXPECT_FALSE(doc.IsRevive.Value());
    EXPECT_TRUE(doc._isActiveAlive);
    EXPECT_EQ(SoundCount("Background"), 1);
    EXPECT_TRUE(touch.Enabled());
}

TEST_F(SceneStageTest, ARewardAlreadyEarnedIsTakenDuringStartUpBeforeTheStage) {
    rt.Scenes().LoadScene("Boot");
    Tarvel::RewardAds* ads = Tarvel::RewardAds::CreateObject();
    Frames();
    // Set before the stage exists, so the stage has to act on a value already there and not on a
    // change.
    ads->RewardHandler = true;
    trace.Clear();
    rt.Scenes().LoadScene("SceneStage");
    Frames();
    EXPECT_FALSE(ads->RewardHandler.Value());
    const int hide = IndexOf("panel_hide", "name", "ReviveCircle");
    const int show = IndexOf("panel_show", "name", "Revive");
    ASSERT_GE(hide, 0);
    ASSERT_GT(show, hide);
    // The result can be ignored: if no ball comes, IndexOf gives -1 and the last check fails.
    RunUntil([&] { return Ball() != nullptr; }, 1.0);
    EXPECT_GT(IndexOf("spawn", "what", "Player"), show);
}

TEST_F(SceneStageTest, AfterARestartOnlyTheNewControllerAnswersTheEndOfARun) {
    LoadStage();
    rt.Scenes().LoadScene("SceneStage");
    // The fixture's pointer still names the first scene's controller, so it is fetched again.
    stage = rt.Find("SceneStage")->GetComponent<Tarvel::SceneStage>();
    ASSERT_TRUE(RunUntil([&] { return stage->Player() && doc.StageCount.Value() == 1; }, 2.0));
    trace.Clear();
    // The handlers answer within this assignment, so no frame is run before the checks.
    doc.IsGameOver = true;
    EXPECT_EQ(SoundCount("Death"), 1);
    EXPECT_EQ(trace.Count("panel_show"), 1);
    EXPECT_EQ(Where("spawn", "DeathParticle").size(), 1u);
    EXPECT_FALSE(doc.IsGameOver.Value());
}

TEST_F(SceneStageTest, WithoutAnAdsControllerAGameOverGoesToTheResult) {
    LoadStage(false);
    trace.Clear();
    doc.IsGameOver = true;
    ASSERT_EQ(trace.Count("panel_show"), 1);
    EXPECT_EQ(trace.Events("panel_show")[0]["name"], "Result");
}

}  // namespace
