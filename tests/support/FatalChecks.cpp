// Every test binary treats a broken engine contract as fatal, so a test that trips one fails where it
// happens.
#include "engine/core/Check.hpp"

namespace {
const bool g_fatal = (engine::check::SetFatal(true), true);
}  // namespace
