#pragma once
// Which game this is. The build identity is a hash of what decides the simulation: the sources of
// the engine and the game (scenes, tuning, rules; not the autoplayer, the tests or the hosts' entry
// points) and the physics library's version. Two builds with the same identity play a replay the
// same way, natively, under node and in a browser; a replay from another identity is refused.
#include <string>

namespace engine {

// The game's version ("1.0.0").
const char* GameVersion();
// Sixteen hexadecimal digits.
const std::string& BuildIdentity();

}  // namespace engine
