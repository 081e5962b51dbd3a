/*
 * Checks that the player's score is saved as it changes and that the game document starts from
 * known values. Assigning to the score is what triggers the write, so the tests assign, then read
 * the settings back and count the recorded writes. Both the settings and the document come from
 * the current runtime, which must exist first.
 */
#include <gtest/gtest.h>

#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"

using Tarvel::DataManager;
using Tarvel::GameDocument;

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    engine::Runtime rt;  // the settings are the runtime's
    // Must stay below rt: members are built in the order declared, and Current() needs the
    // runtime.
    engine::Settings& settings = engine::Settings::Current();
};

// The start scene assigns the stored score (0 when absent) once start-up is done.
TEST_F(PlayerDataTest, ScoreWritesOnEveryChangeAndOnlyOnChange) {
    engine::TraceRecorder trace;
    auto& score = DataManager::Instance().USER->score;
    EXPECT_EQ(score.Value(), 0);
    EXPECT_FALSE(DataManager::Instance().USER->token.Value().has_value());

    score = settings.GetInt64("score", 0);  // fresh install
    EXPECT_FALSE(settings.HasKey("score")) << "0 is no change";

    settings.SetInt64("score", 7);
    // Forgets what was recorded so far, so the count below covers the assignment alone and not the
    // direct write above.
    trace.Clear();
    score = settings.GetInt64("score", 0);
    EXPECT_EQ(score.Value(), 7);
    EXPECT_EQ(settings.GetInt64("score"), 7);
    EXPECT_EQ(trace.Count("settings_write"), 1) << "the change writes the same value back";

    score = 3;  // a recorded run, no comparison
    EXPECT_EQ(settings.GetInt64("score"), 3);

    trace.Clear();
    score = 3;
    EXPECT_EQ(trace.Count("settings_write"), 0);

    // The largest 64-bit value would come back changed if any step passed it through an int or a
    // double.
    score = INT64_MAX;
    EXPECT_EQ(settings.GetInt64("score"), INT64_MAX);
}

TEST(GameDocumentTest, StartsWithTheDocumentedValues) {
    engine::Runtime rt;
    GameDocument& doc = GameDocument::Instance();
    EXPECT_EQ(doc._currentSceneName, "");
    EXPECT_EQ(doc._previousSceneName, "");
    EXPECT_TRUE(doc.IsTutorial);
    EXPECT_FALSE(doc.IsGameOver.Value());
    EXPECT_EQ(doc.StageCount.Value(), 0);
    EXPECT_FALSE(doc.IsRevive.Value());
    EXPECT_FALSE(doc._prePoint);
    EXPECT_FALSE(doc._nxtPoint);
    EXPECT_FALSE(doc._isActiveAlive);
    EXPECT_EQ(doc._gameCount, 1);
    EXPECT_EQ(&GameDocument::Instance(), &doc);
}

TEST(GameDocumentTest, ServiceIdentifiersComeFromTheBuildInTheirServicesForm) {
    // rfind with position 0 can only match at the very start, so a result of 0 means "begins with"
    // and a mismatch gives npos.
    EXPECT_EQ(GameDocument::GetAppID().rfind("ca-app-pub-", 0), 0u);
    EXPECT_NE(GameDocument::GetAppID().find('~'), std::string::npos);
    for (const std::string& unit :
         {GameDocument::GetAdUnitID(), GameDocument::GetRewardAdUnitID(), GameDocument::GetFullAdUnitID()}) {
        EXPECT_EQ(unit.rfind("ca-app-pub-", 0), 0u);
        EXPECT_NE(unit.find('/'), std::string::npos);
    }
    EXPECT_EQ(GameDocument::LeaderBoardID().rfind("Cgk", 0), 0u);
    // One identifier used for both would still pass the form checks above.
    EXPECT_NE(GameDocument::GetRewardAdUnitID(), GameDocument::GetFullAdUnitID());
}

}  // namespace
