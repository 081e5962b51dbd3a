#include "content/GameScenes.hpp"

#include "content/LoadingScene.hpp"
#include "content/MainScene.hpp"
#include "content/StageScene.hpp"
#include "content/StartScene.hpp"
#include "engine/core/SceneManager.hpp"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(kStartScene, BuildStartScene);
    scenes.Register("SceneLoading", BuildLoadingScene);
    scenes.Register("SceneMain", BuildMainScene);
    scenes.Register("SceneStage", BuildStageScene);
}

}  // namespace content
