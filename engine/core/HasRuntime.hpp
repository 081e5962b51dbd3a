#pragma once
// Whether a runtime exists now, for code that may run before the first or after the last (a
// destructor, a signal's aftermath) and reaches the engine only through the narrow headers
// (Services, Systems, Objects, Application, GameTime) rather than the whole of Runtime.hpp.
namespace engine {

bool HasRuntime();

}  // namespace engine
