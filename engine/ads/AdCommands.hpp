#pragma once
// Script commands of the ads client: `ad-fill on|off`.
#include <span>

#include "engine/automation/ScriptPlayer.hpp"

namespace engine {

std::span<const ScriptPlayer::Command> AdCommands();

}  // namespace engine
