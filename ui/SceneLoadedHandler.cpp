#include "ui/SceneLoadedHandler.hpp"

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "core/SingletonInstance.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/ui/UIManager.hpp"
#include "services/RewardAds.hpp"
#include "ui/UIBase.hpp"

namespace Tarvel {

void SceneLoadedHandler::HookSceneLoads() {
    if (_sceneLoadedHandler) return;
    _sceneLoadedHandler = engine::Scenes().AddSceneLoaded(
        [this](engine::Scene& scene, engine::LoadMode mode) { OnSceneLoaded(scene, mode); });
}

// The handler goes with its runtime, whose scene manager is still there.
SceneLoadedHandler::~SceneLoadedHandler() {
    if (_sceneLoadedHandler) engine::Scenes().RemoveSceneLoaded(_sceneLoadedHandler);
}

void SceneLoadedHandler::OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode) {
    // The loading scene comes in additively and must leave the scene underneath alone.
    if (mode == engine::LoadMode::Additive) return;
    engine::SceneObject* canvas = engine::Objects::Find("MasterCanvas");
    if (!canvas) return;
    for (UIBase* panel : canvas->GetComponentsInChildren<UIBase>(true)) panel->Init();

    GameDocument& doc = GameDocument::Instance();
    if (scene.Name() == names::scene::kMain) {
        doc.StageCount = 0;
        if (!_rewardAds) {
            _rewardAds = RewardAds::Find();
            if (RewardAds* ads = _rewardAds.Get()) ads->ShowBanner();
        }
        return;
    }
    if (scene.Name() != names::scene::kStage) return;
    // The last release of the run before switched touch input off and only a catch or a revive
    // turns it back on; a new run must start with the ball touchable.
    engine::TouchGestures::Get().SetEnabled(true);
    if (doc.IsTutorial) engine::UIManager::Show(names::panel::kTutorial, names::scene::kStage, false, false);
}

template class Singleton<SceneLoadedHandler>;

}  // namespace Tarvel
