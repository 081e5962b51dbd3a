#pragma once
// The device's vibration motor, where it has one (a phone's browser); elsewhere nothing happens.
// The game decides when to pulse and whether the player wants it.

namespace engine {

class Vibration {
public:
    // Whether this host can vibrate at all, so the game offers the choice only where it means something.
    static bool Available();
    // One pulse of `ms` milliseconds (clamped to 1..1000); nothing where unavailable.
    static void Pulse(int ms);
};

}  // namespace engine
