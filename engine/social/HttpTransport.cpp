/*
 * Keeps one atomic count, raised by Started, lowered by Answered and read by InFlight.
 */
#include "engine/social/HttpTransport.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_inFlight{0};
}  // namespace

int HttpTransport::InFlight() {
    return g_inFlight.load();
}

void HttpTransport::Started() {
    ++g_inFlight;
}

void HttpTransport::Answered() {
    --g_inFlight;
}

}  // namespace engine
