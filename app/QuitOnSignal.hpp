#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way the back key or the window's close button does:
// the next frame asks the runtime to quit, so components hear of it and the run is recorded before
// the process exits. Without this, a system shutdown, a terminal's Ctrl-C or its closing in a
// headless run would kill the process mid-frame. One per process; the old handlers come back on destruction.
#include <csignal>

#include "engine/core/System.hpp"

namespace app {

class QuitOnSignal : public engine::System {
public:
    QuitOnSignal();
    ~QuitOnSignal() override;
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

    void BeginFrame() override;

private:
    struct sigaction _oldTerm {};
    struct sigaction _oldInt {};
    struct sigaction _oldHup {};
};

}  // namespace app
