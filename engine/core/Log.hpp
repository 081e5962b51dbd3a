#pragma once
// The engine's debug and error log: one line each in the trace, and on stderr for errors (debug
// lines stay off stderr, so headless runs keep it for what needs the operator).
#include <string_view>

namespace engine {

class Log {
public:
    static void Debug(std::string_view message);
    static void Error(std::string_view message);
    // A warning for the operator (bad settings file, missing device): stderr only.
    static void Warn(std::string_view message);
};

}  // namespace engine
