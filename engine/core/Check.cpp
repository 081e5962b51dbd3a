#include "engine/core/Check.hpp"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"

namespace engine::check {

namespace {
// The current runtime's own choice, once it has made one.
struct Mode {
    bool fatal = false;
};

// The check sites that have reported in this runtime.
struct Reported {
    std::set<std::pair<std::string, int>> sites;
};
bool FirstReport(const char* file, int line) {
    return !HasRuntime() || Services::Get<Reported>().sites.emplace(file, line).second;
}
}  // namespace

// Weak: a program that links a definition of its own (the test binaries) decides instead.
[[gnu::weak]] bool FatalByDefault() {
#ifdef UPSWING_CHECKS_FATAL
    return true;
#else
    return false;
#endif
}

void SetFatal(bool on) {
    if (HasRuntime()) Services::Get<Mode>().fatal = on;
}

bool Fatal() {
    if (HasRuntime()) {
        if (const Mode* mode = Services::Find<Mode>()) return mode->fatal;
    }
    return FatalByDefault();
}

bool Failed(const char* file, int line, const char* condition, std::string_view message) {
    const std::string text =
        std::string(message) + " (" + condition + " failed at " + file + ":" + std::to_string(line) + ")";
    if (Fatal()) {
        std::fprintf(stderr, "engine check: %s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    if (FirstReport(file, line)) Log::Error("engine check: " + text);
    return false;
}

}  // namespace engine::check
