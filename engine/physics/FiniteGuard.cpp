/*
 * Checks floats for NaN and infinity, and remembers which labels have already been warned about.
 */
#include "engine/physics/FiniteGuard.hpp"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

bool AcceptFinite(std::initializer_list<float> values, const char* what) {
    for (float v : values) {
        if (std::isfinite(v)) continue;
        static std::set<std::string> told;
        // insert reports true only for a new label, so repeats stay silent.
        if (told.insert(what).second)
            Log::Warn(std::string("physics: ignored a value that is not finite (") + what + ")");
        return false;
    }
    return true;
}

}  // namespace engine
