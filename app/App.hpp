#pragma once
// The application: reads the options, sets up the engine's services, registers the scenes and
// opens the start scene (Start), runs one frame at a time (Frame) until the game quits, and tears
// everything down (Finish). The host's frame loop calls Frame: a loop of its own on the desktop,
// the page's animation frames in a browser.
#include <memory>
#include <optional>

#include "engine/automation/CommandLine.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

class App : public engine::platform::FrameLoop {
public:
    explicit App(engine::CommandLine options);
    ~App() override;
    // The exit status when setting up failed; nothing when the game is ready for its first frame.
    std::optional<int> Start();
    bool Frame() override;
    int Finish() override;

private:
    struct Session;
    engine::CommandLine _options;
    std::unique_ptr<Session> _session;
};

}  // namespace app
