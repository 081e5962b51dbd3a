#pragma once
// Script commands of the input system: press X Y, move X Y, release, press-on NAME,
// drag DX DY S, key back. Positions are top-left pixels; drag distances are world units.
namespace engine {

void RegisterInputCommands();

}  // namespace engine
