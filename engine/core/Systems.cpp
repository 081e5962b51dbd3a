/*
 * Routes the Systems calls to the current runtime, and a full table to its fatal error.
 */
#include "engine/core/Systems.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

SystemTable& Systems::Table() {
    return Runtime::Current().Systems();
}

void SystemTable::Full() {
    Runtime::TooManyKinds();
}

void Systems::Remove(System* system) {
    Runtime::Current().RemoveSystem(system);
}

}  // namespace engine
