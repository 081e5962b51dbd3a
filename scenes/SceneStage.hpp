#pragma once
// Controller of the play scene: resets the run, makes fresh pools, sets up the stage once the
// anchor points are preloaded, and answers the end of a run, the reward of a video and the revive.
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "scenes/SceneBase.hpp"

namespace engine {
class SpringJoint2D;
class VirtualCamera;
}  // namespace engine

namespace Tarvel {

class PointController;
class RewardAds;

class SceneStage : public SceneBase {
public:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    // Opening stretch: the first two points, the player hanging from the first, and, once the
    // block pool is preloaded, the first block.
    void SetStage();

    engine::SceneObject* Player() const { return _player.Get(); }

    // Where the opening stretch's next point may lie in x, for a W x H pixel screen and the main
    // camera at x = cx: the screen's width, [cx + qmin, cx + qmax] with the integer quotients
    // qmin = -7W/H and qmax = 7W/H, kept within one fling's comfortable reach of the first point.
    struct Range {
        float min, max;
    };
    static Range OpeningRange(int width, int height, float cx);
    // A point moved inside the main camera's view, a little in from its edges (the death effect).
    static engine::Vec3 InView(engine::Vec3 at);

private:
    void OnGameOver(bool value);
    void OnReward(bool value);
    void OnRevive(bool value);

    engine::Ref<RewardAds> rewardAds;
    engine::Ref<engine::SpringJoint2D> _rj2D;
    engine::Ref<engine::SceneObject> _player;

public:
    // Set by the scene recipe.
    engine::Template _playerTemplate;
    engine::Transform* PointTr = nullptr;
    engine::Template Point;
    engine::Transform* BlockTr = nullptr;
    engine::Template Block;
    engine::Template _deathParticle;
    engine::Ref<engine::VirtualCamera> virtualCamera;
};

}  // namespace Tarvel
