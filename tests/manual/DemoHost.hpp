#pragma once
// Runs one engine scene the way the game runs its own: the game's command line (--headless,
// --script, --trace, --screenshot, --window, --max-frames, --seed, --font), the systems in the
// game's order (script, input, UI, touch gestures, physics, drawing) and the audio manager.
// Exit status as the game's: 0, 1 (no renderer, no font, screenshot failed), 2 (bad command line or
// script), 3.
#include <string>

#include "engine/core/SceneManager.hpp"

namespace demo {

int RunDemo(const std::string& program, int argc, char** argv, const engine::SceneManager::Recipe& scene);

}  // namespace demo
