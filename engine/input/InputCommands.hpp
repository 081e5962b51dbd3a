#pragma once
// Script commands of the input system: press X Y, move X Y, release, cancel, press-on NAME,
// drag DX DY S, finger N press|move|release|cancel, key back. Positions are top-left pixels;
// drag distances are world units.
#include <span>

#include "engine/automation/ScriptPlayer.hpp"

namespace engine {

std::span<const ScriptPlayer::Command> InputCommands();

}  // namespace engine
