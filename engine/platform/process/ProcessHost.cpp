// A process (the desktop, or node running the WebAssembly build): a blocking loop and the data under
// the XDG data home. Under node the host's environment is passed in at start, so getenv sees it.
#include <cstdlib>

#include "engine/platform/Platform.hpp"

namespace engine::platform {

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
    while (loop->Frame()) {
    }
    return loop->Finish();
}

bool HostPacesFrames() {
    return false;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/upswing";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/upswing";
    return "upswing-data";
}

void DataWritten() {}

}  // namespace engine::platform
