#pragma once
// Script commands of the UI: `click NAME` presses and lifts finger 0 on the centre of the active UI
// object of that name on a visible canvas.
#include <span>

#include "engine/automation/ScriptPlayer.hpp"

namespace engine {

std::span<const ScriptPlayer::Command> UiCommands();

}  // namespace engine
