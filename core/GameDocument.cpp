/*
 * Names the observable run values for tracing, puts the run's state back to its start and hands
 * out the build's service identifiers.
 */
#include "core/GameDocument.hpp"

#include "BuildConfig.hpp"
#include "core/SingletonInstance.hpp"

namespace Tarvel {

GameDocument::GameDocument(Key key) : Singleton(key) {
    IsGameOver.SetTraceName("IsGameOver");
    StageCount.SetTraceName("StageCount");
    IsRevive.SetTraceName("IsRevive");
}

// Scene names, IsTutorial and _gameCount are left alone, so they carry over into the next run.
void GameDocument::ResetRun() {
    IsGameOver = false;
    _isActiveAlive = true;
    StageCount = 0;
    IsRevive = false;
    _prePoint = nullptr;
    _nxtPoint = nullptr;
}

std::string GameDocument::LeaderBoardID() {
    return buildconfig::kLeaderboardId;
}
std::string GameDocument::GetAppID() {
    return buildconfig::kAdAppId;
}
std::string GameDocument::GetAdUnitID() {
    return buildconfig::kBannerAdUnitId;
}
std::string GameDocument::GetRewardAdUnitID() {
    return buildconfig::kRewardedAdUnitId;
}
std::string GameDocument::GetFullAdUnitID() {
    return buildconfig::kInterstitialAdUnitId;
}

// Pairs with the header's extern declaration, which stops including files from instantiating it
// themselves.
template class Singleton<GameDocument>;

}  // namespace Tarvel
