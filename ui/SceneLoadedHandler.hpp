#pragma once
// Reacts to every scene load that replaces the loaded scenes: initialises the panels of the new
// scene; on the main menu resets the stage count and starts the banner once; on the play scene
// makes the ball touchable and shows the tutorial. It sits above the panels and the ads it drives,
// so the game document below them stays a plain record.
#include "core/Singleton.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"

namespace Tarvel {

class RewardAds;

class SceneLoadedHandler : public Singleton<SceneLoadedHandler> {
public:
    // Hooks its runtime's scene loads (once). The scene recipes call it before the first scene
    // switch, so every later load is seen.
    void HookSceneLoads();
    ~SceneLoadedHandler();

protected:
    explicit SceneLoadedHandler(Key key) : Singleton(key) {}

private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode);

    engine::Ref<RewardAds> _rewardAds;
    int _sceneLoadedHandler = 0;  // the scene manager's id for the hook, 0 until hooked
};

extern template class Singleton<SceneLoadedHandler>;

}  // namespace Tarvel
