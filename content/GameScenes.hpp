#pragma once
// The game's scenes in build order: the start scene first, then loading, main menu and play.
// Each builder makes its scene's objects in the scene being loaded.
namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace content {

// The start scene: the controller with its loading caption, the ads controller and the
// back-button handler (both kept for the whole run), and the splash artwork.
void BuildStartScene(engine::Scene& scene);

// The loading scene, added on top of the scene being left: an opaque screen with the title
// and the progress bar that the loading controller fills.
void BuildLoadingScene(engine::Scene& scene);

// The main-menu scene "SceneMain": the camera, the "MasterCanvas" with the menu and leaderboard
// panels, and the scene controller.
void BuildMainScene(engine::Scene& scene);

// The play scene "SceneStage": main camera, virtual camera, the parents of the pooled points and
// blocks, the "MasterCanvas" with the play panels, and the scene controller with its templates.
void BuildStageScene(engine::Scene& scene);

// Registers every builder above under its scene's name.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
