#pragma once
// The names that tie code to content: scenes, UI panels, object tags and sounds. Spelt once here so
// a misspelt name fails to compile instead of finding nothing at run time.
#include "engine/audio/SoundNames.hpp"
#include "engine/render/CameraTag.hpp"

namespace names {

namespace scene {
inline constexpr const char* kStart = "SceneStart";
inline constexpr const char* kLoading = "SceneLoading";
inline constexpr const char* kMain = "SceneMain";
inline constexpr const char* kStage = "SceneStage";
}  // namespace scene

// Panels; each belongs to the category of the scene that builds it.
namespace panel {
inline constexpr const char* kMainMenu = "MainMenu";        // in scene::kMain
inline constexpr const char* kLeaderBoard = "LeaderBoard";  // in scene::kMain
inline constexpr const char* kStageScore = "StageScore";    // the rest in scene::kStage
inline constexpr const char* kTutorial = "Tutorial";
inline constexpr const char* kReviveCircle = "ReviveCircle";
inline constexpr const char* kRevive = "Revive";
inline constexpr const char* kResult = "Result";
}  // namespace panel

namespace tag {
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMainCamera = engine::kMainCameraTag;
}  // namespace tag

namespace sound = engine::sound;

}  // namespace names
