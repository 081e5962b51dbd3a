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
#ifdef UPSWING_CHECKS_FATAL
bool g_fatal = true;
#else
bool g_fatal = false;
#endif

// The check sites that have reported in this runtime.
struct Reported {
    std::set<std::pair<std::string, int>> sites;
};
bool FirstReport(const char* file, int line) {
    return !HasRuntime() || Services::Get<Reported>().sites.emplace(file, line).second;
}
}  // namespace

void SetFatal(bool on) {
    g_fatal = on;
}
bool Fatal() {
    return g_fatal;
}

bool Failed(const char* file, int line, const char* condition, std::string_view message) {
    const std::string text =
        std::string(message) + " (" + condition + " failed at " + file + ":" + std::to_string(line) + ")";
    if (g_fatal) {
        std::fprintf(stderr, "engine check: %s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    if (FirstReport(file, line)) Log::Error("engine check: " + text);
    return false;
}

}  // namespace engine::check
