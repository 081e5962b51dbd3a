#pragma once
// The running game's record of play (the runtime's): the run in progress, the anchor points
// between which the player travels, the pending scene switch, the restart counter, and the
// service identifiers.
#include <cstdint>
#include <string>

#include "core/Singleton.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"

namespace Tarvel {

class PointController;

class GameDocument : public Singleton<GameDocument> {
public:
    struct PlayerData {
        std::string token;
        std::int64_t score = 0;
    };

    // The record of a run as a new one begins: stage 0, not over, no revive taken and one on offer,
    // no anchor points yet. The stage calls it as it starts; tests call it to start clean.
    void ResetRun();

    static std::string LeaderBoardID();
    static std::string GetAppID();
    static std::string GetAdUnitID();
    static std::string GetRewardAdUnitID();
    static std::string GetFullAdUnitID();

    std::string _currentSceneName;
    std::string _previousSceneName;
    bool IsTutorial = true;
    engine::BoolReactiveProperty IsGameOver{false};
    engine::LongReactiveProperty StageCount{0};
    engine::BoolReactiveProperty IsRevive{false};
    engine::Ref<PointController> _prePoint;
    engine::Ref<PointController> _nxtPoint;
    bool _isActiveAlive = false;
    std::int32_t _gameCount = 1;

protected:
    explicit GameDocument(Key key);
};

extern template class Singleton<GameDocument>;

}  // namespace Tarvel
