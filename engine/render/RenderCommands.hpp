#pragma once
// Script commands of the renderer: `screenshot FILE`, `focus on|off`.
#include <span>

#include "engine/automation/ScriptPlayer.hpp"

namespace engine {

std::span<const ScriptPlayer::Command> RenderCommands();

}  // namespace engine
