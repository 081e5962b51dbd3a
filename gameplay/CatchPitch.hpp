#pragma once
// How high the catch sound plays: a semitone higher for each catch of the run, up to an octave,
// so a good run climbs audibly; a new run starts from the bottom again.
#include <algorithm>
#include <cmath>

namespace Tarvel {

// `stageCount` is the run's count as the catch happens (1 at the first catch, before it counts).
inline float CatchPitch(long long stageCount) {
    constexpr long long kTopStep = 12;
    const long long step = std::clamp(stageCount - 1, 0LL, kTopStep);
    return std::pow(2.0f, static_cast<float>(step) / 12.0f);
}

}  // namespace Tarvel
