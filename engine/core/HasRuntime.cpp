/*
 * Asks Runtime::Exists, keeping the Runtime.hpp include out of the header.
 */
#include "engine/core/HasRuntime.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

bool HasRuntime() {
    return Runtime::Exists();
}

}  // namespace engine
