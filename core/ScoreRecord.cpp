#include "core/ScoreRecord.hpp"

#include <string>

#include "core/DataManager.hpp"
#include "core/DebugX.hpp"
#include "core/GameDocument.hpp"

namespace Tarvel {

namespace {
void KeepIfBetter(long long stage) {
    engine::LongReactiveProperty& best = DataManager::Instance().USER->score;
    // An equal or lower run changes nothing, so nothing is written.
    if (stage > best.Value()) best = stage;
}
}  // namespace

void ScoreRecord::Record() {
    _owed = false;
    const long long stage = GameDocument::Instance().StageCount.Value();
    KeepIfBetter(stage);
    DebugX::Log(GameDocument::LeaderBoardID() + " : " + std::to_string(stage));
}

void ScoreRecord::KeepReached() {
    if (_owed) KeepIfBetter(GameDocument::Instance().StageCount.Value());
}

}  // namespace Tarvel
