/*
 * The handler does nothing but set a flag, which BeginFrame polls inside a frame and turns into an
 * ordinary quit request.
 */
#include "app/QuitOnSignal.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"

namespace app {

namespace {
volatile std::sig_atomic_t g_raised = 0;

extern "C" void Raise(int) {
    g_raised = 1;
}
}  // namespace

QuitOnSignal::QuitOnSignal() {
    g_raised = 0;
    struct sigaction on {};
    on.sa_handler = Raise;
    sigemptyset(&on.sa_mask);
    sigaction(SIGTERM, &on, &_oldTerm);
    sigaction(SIGINT, &on, &_oldInt);
    sigaction(SIGHUP, &on, &_oldHup);
}

QuitOnSignal::~QuitOnSignal() {
    sigaction(SIGTERM, &_oldTerm, nullptr);
    sigaction(SIGINT, &_oldInt, nullptr);
    sigaction(SIGHUP, &_oldHup, nullptr);
}

void QuitOnSignal::BeginFrame() {
    // The flag stays set, so later frames repeat the request for as long as a runtime exists.
    if (g_raised && engine::HasRuntime()) engine::Application::Quit();
}

}  // namespace app
