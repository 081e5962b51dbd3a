// Every test binary treats a broken engine contract as fatal, so a test that trips one fails where it
// happens. Defined here, it takes the place of the engine's default when the binary is linked.
#include "engine/core/Check.hpp"

bool engine::check::FatalByDefault() {
    return true;
}
