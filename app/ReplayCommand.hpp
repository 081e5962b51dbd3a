#pragma once
// `upswing --replay FILE --headless`: reads the recorded run, refuses one this build cannot play,
// plays it to its end in this process and gives the exit status.
#include "engine/automation/CommandLine.hpp"

namespace app {

int RunHeadlessReplay(const engine::CommandLine& options);

}  // namespace app
