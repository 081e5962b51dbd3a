// Every ring a catch places stands 5 to 7 units above the one before it, on every seed the
// autoplayer plays: a single seeded draw cannot show that the range's ends are right. Each seed
// runs in a child process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ChildRun.hpp"
#include "autoplay/HeadlessGame.hpp"
#include "engine/automation/TraceRecorder.hpp"

namespace {

constexpr int kSeeds = 5;
constexpr long long kFrames = 60LL * 90;  // a minute and a half of game time per seed
constexpr float kMinRise = 5.0f;
constexpr float kMaxRise = 7.0f;

struct Rises {
    int count = 0;
    int outside = 0;
    float lowest = 1e9f;
    float highest = -1e9f;
};

Rises PlaySeed(int seed) {
    Rises r;
    char dir[] = "/tmp/upswing-rise-XXXXXX";
    if (!mkdtemp(dir)) return r;
    {
        Tarvel::Autoplay::HeadlessGameOptions options;
        options.seed = static_cast<std::uint64_t>(seed);
        options.dataDir = dir;
        Tarvel::Autoplay::HeadlessGame game(options);
        if (!game.Ok()) return r;
        // A play-scene load lays its opening rings afresh; from then on each placed ring rises
        // from the last one placed.
        int placedSinceLoad = 0;
        float last = 0.0f;
        engine::TraceRecorder trace;
        for (long long i = 0; i < kFrames; ++i) {
            game.RunFrame();
            for (const auto& line : trace.Lines()) {
                if (line["event"] == "scene_loaded" && line["scene"] == "SceneStage") placedSinceLoad = 0;
                if (line["event"] != "point" || line["what"] != "placed") continue;
                const float y = line["y"].get<float>();
                // The opening pair is laid out, not drawn.
                if (++placedSinceLoad > 2) {
                    const float rise = y - last;
                    ++r.count;
                    r.outside += rise < kMinRise - 1e-4f || rise > kMaxRise + 1e-4f;
                    r.lowest = std::min(r.lowest, rise);
                    r.highest = std::max(r.highest, rise);
                }
                last = y;
            }
            trace.Clear();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

TEST(RingRise, EveryPlacedRingIsFiveToSevenAboveTheLastOnEverySeed) {
    int total = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        auto child = autoplaytest::StartChild<Rises>([seed] { return PlaySeed(seed); });
        Rises r;
        ASSERT_TRUE(autoplaytest::FinishChild(child, &r)) << "seed " << seed;
        std::printf("seed %d: %d rises from %.3f to %.3f\n", seed, r.count, r.lowest, r.highest);
        EXPECT_EQ(r.outside, 0) << "seed " << seed << ": rises from " << r.lowest << " to " << r.highest;
        EXPECT_GE(r.count, 10) << "seed " << seed << " caught too few rings to judge";
        total += r.count;
    }
    EXPECT_GE(total, 100);
}

}  // namespace
