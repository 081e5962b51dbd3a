#pragma once
// The game's names for the engine's debug log.
#include <string>

namespace Tarvel {

class DebugX {
public:
    static void Log(const std::string& msg);
    // Kept for callers; checks nothing.
    static void Assert(bool condition, const std::string& msg);
};

}  // namespace Tarvel
