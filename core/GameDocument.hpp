#pragma once
// The record of play, one per runtime: the run in progress, the anchor points between which the
// player travels, the pending scene switch, the restart counter, and the service identifiers.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/rx/ReactiveProperty.hpp"

namespace engine {
class Transform;
}

namespace Tarvel {

class RewardAds;
class PointController;

class GameDocument : public Singleton<GameDocument> {
public:
    struct PlayerData {
        std::string token;
        std::int64_t score = 0;
    };
    // A block placed in the stretch being made: centre and half size, in world units.
    struct PlacedBlock {
        engine::Vec2 centre;
        engine::Vec2 half;
    };

    ~GameDocument();

    // The record of a run as a new one begins: stage 0, not over, no revive taken and one on offer,
    // no anchor points yet. The stage calls it as it starts; tests call it to start clean.
    void ResetRun();

    // Generates the blocks of one stretch and counts the stage.
    void MakeBlock(engine::Vec3 diffpoint, engine::Transform& point, engine::Transform& point2);

    static std::string LeaderBoardID();
    static std::string GetAppID();
    static std::string GetAdUnitID();
    static std::string GetRewardAdUnitID();
    static std::string GetFullAdUnitID();

private:
    engine::Ref<RewardAds> rewardAds;

public:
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

private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode);

    int _sceneLoadedHandler = 0;
    // The stretch being made's blocks; kept, so a stretch allocates nothing once warm.
    std::vector<PlacedBlock> _placed;
};

}  // namespace Tarvel
