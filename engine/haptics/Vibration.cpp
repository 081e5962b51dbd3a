/*
 * Passes pulses on to the platform, with the length held to 1..1000 ms; 0 becomes 1.
 */
#include "engine/haptics/Vibration.hpp"

#include <algorithm>

#include "engine/platform/Platform.hpp"

namespace engine {

bool Vibration::Available() {
    return platform::CanVibrate();
}

void Vibration::Pulse(int ms) {
    if (platform::CanVibrate()) platform::Vibrate(std::clamp(ms, 1, 1000));
}

}  // namespace engine
