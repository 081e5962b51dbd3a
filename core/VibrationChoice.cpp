#include "core/VibrationChoice.hpp"

#include "engine/haptics/Vibration.hpp"
#include "engine/settings/Settings.hpp"

namespace Tarvel {

namespace {

// Short enough to feel like a tap, the burst a knock, the end of a run a longer buzz (milliseconds).
constexpr int kCatchMs = 25;
constexpr int kBurstMs = 60;
constexpr int kRunOverMs = 180;

void Pulse(int ms) {
    if (engine::Vibration::Available() && VibrationChoice::On()) engine::Vibration::Pulse(ms);
}

}  // namespace

bool VibrationChoice::On() {
    return engine::Settings::Current().GetInt(kKey, 0) == 0;
}

void VibrationChoice::Set(bool on) {
    engine::Settings::Current().SetInt(kKey, on ? 0 : 1);
}

void VibrationChoice::Catch() {
    Pulse(kCatchMs);
}

void VibrationChoice::Burst() {
    Pulse(kBurstMs);
}

void VibrationChoice::RunOver() {
    Pulse(kRunOverMs);
}

}  // namespace Tarvel
