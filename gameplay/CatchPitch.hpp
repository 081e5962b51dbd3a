#pragma once
// How high the catch sound plays: a step up the major scale for each catch of the run, round
// again from the bottom after the seventh, so a run keeps climbing audibly however long it lasts;
// a new run starts from the bottom again.
#include <array>
#include <cmath>

namespace Tarvel {

// `stageCount` is the run's count as the catch happens (1 at the first catch, before it counts).
inline float CatchPitch(long long stageCount) {
    constexpr std::array<int, 7> kMajorScale{0, 2, 4, 5, 7, 9, 11};  // semitones above the root
    const long long step = stageCount > 1 ? (stageCount - 1) % 7 : 0;
    return std::pow(2.0f, static_cast<float>(kMajorScale[static_cast<size_t>(step)]) / 12.0f);
}

}  // namespace Tarvel
