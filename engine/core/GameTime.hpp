#pragma once
// Game time, for code that reads it often: the running engine's clock, which stands still while
// paused (a full-screen ad, an unfocused window).
#include <string>

#include "engine/core/HasRuntime.hpp"

namespace engine {

struct Time {
    static constexpr float kFixedDelta = 1.0f / 60.0f;  // seconds per physics step
    static constexpr float kMaxDelta = 1.0f / 3.0f;     // a stalled frame counts as at most this

    // Seconds since start, the last frame's delta, the frame number.
    static double Now();
    static float Delta();
    static long long Frame();
    // This frame's real seconds, paused or not: what runs on real time while game time stands
    // still (a full-screen ad's countdown) reads it.
    static double RealDelta();

    static void SetPaused(const std::string& reason, bool paused);
    static bool Paused();
};

}  // namespace engine
