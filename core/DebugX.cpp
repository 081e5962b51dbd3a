/*
 * Sends messages to the engine's log at debug level and drops assertions.
 */
#include "core/DebugX.hpp"

#include "engine/core/Log.hpp"

namespace Tarvel {

void DebugX::Log(const std::string& msg) {
    engine::Log::Debug(msg);
}

void DebugX::Assert(bool, const std::string&) {}

}  // namespace Tarvel
