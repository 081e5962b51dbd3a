#pragma once
// The application: reads the options, sets up the engine's services, registers the scenes,
// opens the start scene and runs the frame loop until the game quits.
#include <memory>

#include "engine/automation/CommandLine.hpp"

namespace app {

class App {
public:
    explicit App(engine::CommandLine options);
    ~App();
    // Returns the process exit status.
    int Run();

private:
    engine::CommandLine options_;
};

}  // namespace app
