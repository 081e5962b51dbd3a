/*
 * Two flags follow the run while the best score lives in the user data. RunStarted makes the run
 * owed, RunEnded marks it lost, and Record clears the debt, so EndedUnrecorded holds only between
 * the last two.
 */
#include "core/ScoreRecord.hpp"

#include <string>

#include "core/DataManager.hpp"
#include "core/DebugX.hpp"
#include "core/GameDocument.hpp"
#include "engine/core/Services.hpp"

namespace Tarvel {

namespace {
void KeepIfBetter(long long stage) {
    engine::LongReactiveProperty& best = DataManager::Instance().USER->score;
    // An equal or lower run changes nothing, so nothing is written.
    if (stage > best.Value()) best = stage;
}
}  // namespace

ScoreRecord::State& ScoreRecord::Current() {
    return engine::Services::Get<State>();
}

void ScoreRecord::RunStarted() {
    State& s = Current();
    s.owed = true;
    // A revived run comes through here too, so the earlier loss must be cleared.
    s.lost = false;
}

void ScoreRecord::RunEnded() {
    Current().lost = true;
}

bool ScoreRecord::EndedUnrecorded() {
    const State& s = Current();
    return s.owed && s.lost;
}

void ScoreRecord::RecordIfOwed() {
    if (Current().owed) Record();
}

void ScoreRecord::Record() {
    // Cleared before recording, so a later RecordIfOwed or KeepReached does nothing.
    Current().owed = false;
    const long long stage = GameDocument::Instance().StageCount.Value();
    KeepIfBetter(stage);
    DebugX::Log(GameDocument::LeaderBoardID() + " : " + std::to_string(stage));
}

void ScoreRecord::KeepReached() {
    if (Current().owed) KeepIfBetter(GameDocument::Instance().StageCount.Value());
}

}  // namespace Tarvel
