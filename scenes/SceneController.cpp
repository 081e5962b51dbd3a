#include "scenes/SceneController.hpp"

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/UIManager.hpp"

namespace Tarvel::Util::SceneController {

void SceneController::SceneLoad(const std::string& previousScene, const std::string& currentScene) {
    // A second request before this one is through (a button clicked twice) would add a second
    // loading scene whose held load of the target outlives it and blocks every later load.
    if (SwitchUnderWay()) return;
    _requested = true;
    engine::UIManager::ClearHistory();
    GameDocument& doc = GameDocument::Instance();
    doc._previousSceneName = previousScene;
    doc._currentSceneName = currentScene;
    StartTask(LoadSceneLoading());
}

bool SceneController::SwitchUnderWay() const {
    const bool underWay = _requested && !(_loading && _loading->IsDone());
    return underWay || engine::Scenes().IsLoaded(names::scene::kLoading);
}

engine::Task SceneController::LoadSceneLoading() {
    auto op = engine::Scenes().LoadSceneAsync(names::scene::kLoading, engine::LoadMode::Additive);
    _loading = op;
    op->SetAllowSceneActivation(false);
    while (op->Progress() < 0.89f) co_await engine::NextFrame();
    engine::Application::CollectMemory();
    op->SetAllowSceneActivation(true);
}

}  // namespace Tarvel::Util::SceneController
