// The game's state is its runtime's: a runtime made after another in the same process finds the
// game document, the player data, the sign-in, the owed score record and the scene
// controller at their start values, whatever the first one left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "core/ScoreRecord.hpp"
#include "engine/core/Runtime.hpp"
#include "scenes/SceneController.hpp"
#include "services/LoginManager.hpp"

namespace {

using Tarvel::Util::SceneController::SceneController;

// One piece of state: `leave` changes it, `read` says what it is.
struct Row {
    const char* what;
    std::function<void(engine::Runtime&)> leave;
    std::function<std::string()> read;
};

std::vector<Row> Rows() {
    using Tarvel::GameDocument;
    return {
        {"the stage count", [](engine::Runtime&) { GameDocument::Instance().StageCount = 9999; },
         [] { return std::to_string(GameDocument::Instance().StageCount.Value()); }},
        {"the restart counter", [](engine::Runtime&) { GameDocument::Instance()._gameCount = 7; },
         [] { return std::to_string(GameDocument::Instance()._gameCount); }},
        {"the pending scene switch",
         [](engine::Runtime&) { GameDocument::Instance()._currentSceneName = "SceneStage"; },
         [] { return GameDocument::Instance()._currentSceneName; }},
        {"the recorded score", [](engine::Runtime&) { Tarvel::DataManager::Instance().USER->score = 123456; },
         [] { return std::to_string(Tarvel::DataManager::Instance().USER->score.Value()); }},
        {"the sign-in", [](engine::Runtime&) { Tarvel::LoginManager::Instance().IsCompleteLogin = true; },
         [] {
             return std::string(Tarvel::LoginManager::Instance().IsCompleteLogin.Value() ? "done"
                                                                                         : "not yet");
         }},
        {"the owed score record",
         [](engine::Runtime&) {
             Tarvel::ScoreRecord::RunStarted();
             Tarvel::ScoreRecord::RunEnded();
         },
         [] { return std::string(Tarvel::ScoreRecord::EndedUnrecorded() ? "owed" : "nothing owed"); }},
        {"the scene controller's quit",
         [](engine::Runtime& rt) {
             SceneController::Instatnce();
             rt.Quit();
             rt.RunFrame(engine::Runtime::kFixedDelta);
         },
         [] { return std::string(SceneController::IsClosing() ? "closing" : "running"); }},
    };
}

// Every row's reading in a runtime of its own, after `each` ran for that row.
std::vector<std::string> InARuntime(const std::function<void(const Row&, engine::Runtime&)>& each) {
    engine::Runtime rt;
    rt.Scenes().Register("S", [](engine::Scene&) {});
    rt.Scenes().LoadScene("S");
    std::vector<std::string> seen;
    for (const Row& row : Rows()) {
        each(row, rt);
        seen.push_back(row.read());
    }
    return seen;
}

TEST(GameState, ARuntimeMadeAfterAnotherSeesNothingItLeft) {
    const auto nothing = [](const Row&, engine::Runtime&) {};
    const std::vector<std::string> fresh = InARuntime(nothing);
    const std::vector<std::string> left =
        InARuntime([](const Row& row, engine::Runtime& rt) { row.leave(rt); });
    const std::vector<std::string> next = InARuntime(nothing);
    const std::vector<Row> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_NE(left[i], fresh[i]) << "leaving it changed nothing, so the row shows nothing";
        EXPECT_EQ(next[i], fresh[i]);
    }
}

}  // namespace
