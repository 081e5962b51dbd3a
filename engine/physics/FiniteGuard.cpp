/*
 * Screens numbers for NaN and infinity, stopping at the first bad one and logging each kind of
 * value once through a set kept in the runtime's services.
 */
#include "engine/physics/FiniteGuard.hpp"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"

namespace engine {

bool AcceptFinite(std::initializer_list<float> values, const char* what) {
    for (float v : values) {
        if (std::isfinite(v)) continue;
        // Once per kind of value and run.
        struct Told {
            std::set<std::string> what;
        };
        // Without a runtime the set is not consulted, so every rejection warns.
        if (!HasRuntime() || Services::Get<Told>().what.insert(what).second)
            Log::Warn(std::string("physics: ignored a value that is not finite (") + what + ")");
        return false;
    }
    return true;
}

}  // namespace engine
