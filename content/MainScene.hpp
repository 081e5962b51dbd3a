#pragma once
// The main-menu scene "SceneMain": the camera, the "MasterCanvas" with the menu and leaderboard
// panels, and the scene controller.
namespace engine {
class Scene;
}

namespace content {

void BuildMainScene(engine::Scene& scene);

}  // namespace content
