#pragma once
// The engine's debug and error log: one line each, on stderr and in the trace.
#include <string_view>

namespace engine {

class Log {
public:
    static void Debug(std::string_view message);
    static void Error(std::string_view message);
    // A warning for the operator (bad settings file, missing device): stderr only.
    static void Warn(std::string_view message);
    // Headless test runs keep stderr quiet for debug lines; errors and warnings always show.
    static void SetDebugToStderr(bool on);
};

}  // namespace engine
