#pragma once
// The game's scenes in build order: the start scene first, then loading, main menu and play.
#include <string>

namespace engine {
class SceneManager;
}

namespace content {

void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
