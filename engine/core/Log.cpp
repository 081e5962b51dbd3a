/*
 * Writes messages to stderr and passes debug and error lines on to the trace as `log` events.
 */
#include "engine/core/Log.hpp"

#include <iostream>
#include <string>

#include "engine/automation/Trace.hpp"

namespace engine {

namespace {
bool g_debugToStderr = false;
}

void Log::Debug(std::string_view message) {
    // The switch silences stderr only; the trace gets the debug line either way.
    if (g_debugToStderr) std::cerr << "[debug] " << message << '\n';
    Trace::Emit("log", {{"level", "debug"}, {"message", std::string(message)}});
}

void Log::Error(std::string_view message) {
    std::cerr << "[error] " << message << '\n';
    Trace::Emit("log", {{"level", "error"}, {"message", std::string(message)}});
}

// Skips the trace, so listeners do not see warnings.
void Log::Warn(std::string_view message) { std::cerr << "upswing: " << message << '\n'; }

void Log::SetDebugToStderr(bool on) { g_debugToStderr = on; }

}  // namespace engine
