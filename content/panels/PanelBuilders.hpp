#pragma once
// Scene content for the game's panels: each builder creates one panel's objects (with its panel
// component, panel element and widgets) under the given "MasterCanvas" transform. Call them while
// a scene recipe runs; the scene-load hook then runs UIBase::Init on every panel.
// Sizes are canvas reference units (1080x1920).
namespace engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace engine

namespace content::panels {

// The root canvas object named "MasterCanvas", created in `scene`, above the world.
engine::SceneObject* BuildMasterCanvas(engine::Scene& scene);

// Main menu ("SceneMain"): panel "MainMenu"/"SceneMain" (Tarvel::UI::SceneMain::MainUI), visible:
// title, best-score label, BallButton (the ball's colour), and a column of StartButton,
// LeaderboardButton, SoundButton (with its label) and RecommendButton that respaces itself for
// another row, and a free strip at the bottom for the banner; on a screen wider than high the
// buttons stand in the right half. Also builds the leaderboard
// panel (BuildLeaderBoardPanel), hidden.
void BuildMainMenuPanel(engine::Transform& masterCanvas);

// Leaderboard list panel "LeaderBoard"/"SceneMain" (LeaderBoardUI), hidden.
void BuildLeaderBoardPanel(engine::Transform& masterCanvas);

// Play scene ("SceneStage"): the score label panel "StageScore"/"SceneStage" (Tarvel::UI::Stage::MainUI,
// visible, takes no pointer), and the four named panels, all hidden: "Tutorial" (no overlay),
// "ReviveCircle" (ReviveCircleButton), "Revive" (ReviveButton), "Result" (RestartButton, BackButton,
// background overlay), category "SceneStage".
void BuildStagePanels(engine::Transform& masterCanvas);

}  // namespace content::panels
