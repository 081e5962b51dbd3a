#pragma once
// The player's choice of vibration on a catch, a burst and the end of a run, stored in the settings
// as "vibration": 0 (or nothing stored) is on, any other value off, as "soundplay" reads.

namespace Tarvel {

class VibrationChoice {
public:
    static constexpr const char* kKey = "vibration";
    static bool On();
    // Stores the choice.
    static void Set(bool on);

    // The pulses, each only where the device vibrates and the player wants it.
    static void Catch();
    static void Burst();
    static void RunOver();
};

}  // namespace Tarvel
