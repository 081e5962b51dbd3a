#include "core/BallColours.hpp"

#include <array>

#include "engine/settings/Settings.hpp"

namespace Tarvel {

namespace {
// Every fill is light enough to stand out from the darkest background a catch gives; the ball's
// dark outline carries it on the lightest ones.
constexpr std::array<BallColours::Entry, 5> kColours{{
    {"snow", engine::Color::FromBytes(244, 246, 252), 0},
    {"mint", engine::Color::FromBytes(96, 222, 188), 10},
    {"peach", engine::Color::FromBytes(255, 170, 150), 25},
    {"sun", engine::Color::FromBytes(255, 204, 92), 50},
    {"violet", engine::Color::FromBytes(210, 185, 255), 100},
}};
}  // namespace

std::span<const BallColours::Entry> BallColours::All() {
    return kColours;
}

int BallColours::UnlockedCount(long long best) {
    int n = 1;
    while (n < static_cast<int>(kColours.size()) && best >= kColours[n].unlockAt) ++n;
    return n;
}

int BallColours::Chosen(long long best) {
    const int stored = engine::Settings::Current().GetInt(kKey, 0);
    return stored >= 0 && stored < UnlockedCount(best) ? stored : 0;
}

int BallColours::Next(int current, long long best) {
    const int n = UnlockedCount(best);
    return current + 1 < n && current >= 0 ? current + 1 : 0;
}

long long BallColours::NextMark(long long best) {
    // The first is always unlocked, whatever the best.
    for (size_t i = 1; i < kColours.size(); ++i)
        if (best < kColours[i].unlockAt) return kColours[i].unlockAt;
    return 0;
}

void BallColours::Store(int index) {
    engine::Settings::Current().SetInt(kKey, index);
}

}  // namespace Tarvel
