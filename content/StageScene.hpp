#pragma once
// The play scene "SceneStage": main camera, virtual camera, the parents of the pooled points and
// blocks, the "MasterCanvas" with the play panels, and the scene controller with its templates.
namespace engine {
class Scene;
}

namespace content {

void BuildStageScene(engine::Scene& scene);

}  // namespace content
