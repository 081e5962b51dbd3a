/*
 * Reads and pauses the current runtime's clock. Nothing is cached here, so a value is only as
 * fresh as the call that fetched it.
 */
#include "engine/core/GameTime.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

double Time::Now() {
    return Runtime::Current().Time();
}

float Time::Delta() {
    return Runtime::Current().DeltaTime();
}

long long Time::Frame() {
    return Runtime::Current().FrameCount();
}

double Time::RealDelta() {
    return Runtime::Current().RealDelta();
}

void Time::SetPaused(const std::string& reason, bool paused) {
    Runtime::Current().SetTimePaused(reason, paused);
}

bool Time::Paused() {
    return Runtime::Current().TimePaused();
}

}  // namespace engine
