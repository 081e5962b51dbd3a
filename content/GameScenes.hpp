#pragma once
// The game's scenes in build order: the start scene first, then loading, main menu and play.
#include <string>

namespace engine {
class SceneManager;
}

namespace content {

inline constexpr const char* kStartScene = "SceneStart";

void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
