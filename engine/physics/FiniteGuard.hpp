#pragma once
// Box2D asserts on a NaN or infinite position, velocity or force (and a Release build walks on
// with a broken tree): the physics layer stops such values at its boundary instead, keeps what
// the body had and says so once for each kind of value.
#include <initializer_list>

namespace engine {

// True when all `values` are finite; otherwise false, with one warning per `what` per process.
bool AcceptFinite(std::initializer_list<float> values, const char* what);

}  // namespace engine
