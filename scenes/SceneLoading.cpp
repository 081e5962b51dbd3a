/*
 * Loads the scene named in the game document with its activation held, checking once a frame until
 * the load and the bar allow the switch.
 */
#include "scenes/SceneLoading.hpp"

#include "core/GameDocument.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Tween.hpp"

namespace Tarvel {

void SceneLoading::Start() {
    SceneBase::Start();
    StartTask(LoadScene(GameDocument::Instance()._currentSceneName));
}

// The name is taken by value because the coroutine outlives the call that starts it.
engine::Task SceneLoading::LoadScene(std::string sceneName) {
    auto op = engine::Scenes().LoadSceneAsync(sceneName, engine::LoadMode::Single);
    op->SetAllowSceneActivation(false);
    engine::Application::CollectMemory();
    if (_progress) engine::Tween::SliderValue(*_progress, 1.0f, 1.0f);
    co_await engine::NextFrame();
    while (!op->IsDone()) {
        // Without a bar there is nothing to wait for but the load itself.
        const bool barFull = !_progress || _progress->Value() == 1.0f;
        // Tested every frame, since either the load or the bar may finish last.
        if (op->Progress() >= 0.9f && barFull) op->SetAllowSceneActivation(true);
        co_await engine::NextFrame();
    }
}

}  // namespace Tarvel
