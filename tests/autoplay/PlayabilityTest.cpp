// The game is playable through its own input path, and its curve lasts: the built-in player,
// seeing only the screen, climbs from the main menu through the stages, and its first run (up to
// its first miss) gets past stage 10 on every seed and to stage 30 on at least half of them. Each
// seed runs in a child process of its own, and two run side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.hpp"
#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"

namespace {

constexpr int kEveryone = 10;  // the stage every seed must reach
constexpr int kGoal = 30;      // the stage half of them must reach
constexpr int kFirstSeed = 1;
constexpr int kLastSeed = 20;
constexpr int kNeeded = 10;                      // seeds that must reach the goal
constexpr long long kMaxFrames = 60LL * 60 * 4;  // four minutes of game time per seed

struct SeedResult {
    int seed = 0;
    long long stage = 0;  // StageCount at the first miss (or when the goal or the frame cap came)
    long long frames = 0;
    bool missed = false;  // the run ended in a miss before the goal
};

// Runs in the child: plays one seed until the goal, the first miss or the frame cap.
SeedResult PlaySeed(int seed) {
    SeedResult r;
    r.seed = seed;
    char dir[] = "/tmp/upswing-play-XXXXXX";
    if (!mkdtemp(dir)) return r;
    {
        Tarvel::Autoplay::HeadlessGameOptions options;
        options.seed = static_cast<std::uint64_t>(seed);
        options.dataDir = dir;
        Tarvel::Autoplay::HeadlessGame game(options);
        if (!game.Ok()) {
            std::fprintf(stderr, "seed %d: %s\n", seed, game.Error().c_str());
            return r;
        }
        auto& doc = Tarvel::GameDocument::Instance();
        engine::Disposable misses = doc.IsGameOver.SubscribeChanges([&r](const bool& over) {
            if (over) r.missed = true;
        });
        for (r.frames = 0; r.frames < kMaxFrames && r.stage < kGoal && !r.missed; ++r.frames) {
            game.RunFrame();
            if (!r.missed) r.stage = doc.StageCount.Value();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

TEST(PlayabilityTest, TheFirstRunPassesStageTenOnEverySeedAndThirtyOnHalf) {
    std::vector<SeedResult> results;
    std::vector<bool> reported;
    for (int seed = kFirstSeed; seed <= kLastSeed; seed += 2) {
        auto a = autoplaytest::StartChild<SeedResult>([seed] { return PlaySeed(seed); });
        auto b = autoplaytest::StartChild<SeedResult>([seed] { return PlaySeed(seed + 1); });
        for (auto* c : {&a, &b}) {
            SeedResult r;
            r.seed = c == &a ? seed : seed + 1;
            reported.push_back(autoplaytest::FinishChild(*c, &r));
            results.push_back(r);
        }
    }
    int everyone = 0, goal = 0;
    std::printf("seed  stage  frames  end\n");
    for (size_t i = 0; i < results.size(); ++i) {
        const SeedResult& r = results[i];
        everyone += r.stage >= kEveryone ? 1 : 0;
        goal += r.stage >= kGoal ? 1 : 0;
        std::printf("%4d  %5lld  %6lld  %s\n", r.seed, r.stage, r.frames,
                    !reported[i]       ? "no report"
                    : r.stage >= kGoal ? "reached"
                    : r.missed         ? "missed"
                                       : "out of frames");
        EXPECT_TRUE(reported[i]) << "seed " << r.seed;
        EXPECT_GE(r.stage, kEveryone) << "seed " << r.seed;
    }
    std::printf("%d of %zu seeds reached stage %d, %d reached stage %d\n", everyone, results.size(),
                kEveryone, goal, kGoal);
    EXPECT_GE(goal, kNeeded);
}

}  // namespace
