#pragma once
// `upswing --replay FILE`: reads the recorded run, refuses one this build cannot play, and plays it
// in this process: to its end as fast as it goes with --headless, or in a window to watch.
#include "engine/automation/CommandLine.hpp"

namespace app {

int RunReplay(const engine::CommandLine& options);

}  // namespace app
