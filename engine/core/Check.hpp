#pragma once
// Checks for broken contracts inside the engine: a system asked for that does not exist, one
// registered twice or mid-frame, a destroyed object used, a component asked for its object before
// it is on one. Fatal in the tests and the sanitizer build
// (the message, then abort), so a fault shows where it happens. Otherwise each failing check logs
// once in a runtime (the runtime keeps which have; every time where none exists), and the caller
// carries on where that is safe. Ordinary misuse a caller may expect (a null
// argument, a name that is not there) stays a quiet early return.
//   if (!ENGINE_CHECK(system, "no such system")) return;
#include <string_view>

namespace engine::check {

// Whether a failed check aborts. The program's choice, made when it is linked: on in the sanitizer
// build and in a program that defines FatalByDefault to say so (the test binaries do); a runtime
// may say otherwise for itself (a test that watches a check report), which goes with it.
bool FatalByDefault();
void SetFatal(bool on);  // for the current runtime; with none, nothing changes
bool Fatal();
// Reports the failure (once per check site and runtime unless fatal) and returns false.
bool Failed(const char* file, int line, const char* condition, std::string_view message);

}  // namespace engine::check

#define ENGINE_CHECK(condition, message) \
    (static_cast<bool>(condition) || ::engine::check::Failed(__FILE__, __LINE__, #condition, (message)))
