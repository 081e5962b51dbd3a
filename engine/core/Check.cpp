/*
 * Handles a failed check: in fatal mode it prints and aborts, otherwise it logs once per check
 * site and returns false to the caller.
 */
#include "engine/core/Check.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.hpp"

namespace engine::check {

namespace {
#ifdef UPSWING_CHECKS_FATAL
bool g_fatal = true;
#else
bool g_fatal = false;
#endif
}  // namespace

void SetFatal(bool on) {
    g_fatal = on;
}
bool Fatal() {
    return g_fatal;
}

bool Failed(const char* file, int line, const char* condition, std::string_view message, bool& reported) {
    const std::string text =
        std::string(message) + " (" + condition + " failed at " + file + ":" + std::to_string(line) + ")";
    if (g_fatal) {
        std::fprintf(stderr, "engine check: %s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    // `reported` is the static flag of one ENGINE_CHECK site, so a check failing every frame logs
    // a single line.
    if (!reported) Log::Error("engine check: " + text);
    reported = true;
    return false;
}

}  // namespace engine::check
