#include "content/GameScenes.hpp"

#include "content/LoadingScene.hpp"
#include "content/MainScene.hpp"
#include "content/StageScene.hpp"
#include "content/StartScene.hpp"
#include "core/Names.hpp"
#include "engine/core/SceneManager.hpp"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(names::scene::kStart, BuildStartScene);
    scenes.Register(names::scene::kLoading, BuildLoadingScene);
    scenes.Register(names::scene::kMain, BuildMainScene);
    scenes.Register(names::scene::kStage, BuildStageScene);
}

}  // namespace content
