#include "content/GameScenes.hpp"

#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"

namespace content {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(kStartScene, [](engine::Scene&) {});
    scenes.Register("SceneLoading", [](engine::Scene&) {});
    scenes.Register("SceneMain", [](engine::Scene&) {});
    scenes.Register("SceneStage", [](engine::Scene&) {});
}

}  // namespace content
