// The game is playable through its own input path: the built-in player, seeing only the screen,
// climbs from the main menu through the stages. Each seed runs in a child process of its own, so
// no run inherits another's process-wide state, and two run side by side.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"

namespace {

constexpr int kGoal = 10;          // the stage to reach
constexpr int kFirstSeed = 1;
constexpr int kLastSeed = 20;
constexpr int kNeeded = 15;        // seeds that must reach the goal
constexpr long long kMaxFrames = 60LL * 60 * 4;  // four minutes of game time per seed
constexpr int kParallel = 2;

struct SeedResult {
    int seed = 0;
    long long stage = 0;   // highest StageCount seen
    long long frames = 0;
    int deaths = 0;        // game overs in the run (a revive brings one back)
    bool lost = false;     // the run ended (the player restarted) before the goal
    bool crashed = false;  // the child did not report
};

// Runs in the child: plays one seed until the goal, the end of the run or the frame cap.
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
        engine::Disposable deaths = doc.IsGameOver.SubscribeChanges([&r](const bool& over) {
            if (over) ++r.deaths;
        });
        for (r.frames = 0; r.frames < kMaxFrames && r.stage < kGoal; ++r.frames) {
            game.RunFrame();
            const long long stage = doc.StageCount.Value();
            // A restart from the result panel starts the count again: the run is over.
            if (stage < r.stage) {
                r.lost = true;
                break;
            }
            r.stage = stage;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

struct Child {
    pid_t pid;
    int fd;
    int seed;
};

Child Start(int seed) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1, seed};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const SeedResult r = PlaySeed(seed);
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    return {pid, fds[0], seed};
}

SeedResult Finish(const Child& c) {
    SeedResult r;
    r.seed = c.seed;
    r.crashed = true;
    if (c.pid < 0) return r;
    SeedResult got;
    if (read(c.fd, &got, sizeof got) == static_cast<ssize_t>(sizeof got)) r = got;
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.crashed = true;
    return r;
}

TEST(PlayabilityTest, TheAutoplayerReachesStageTenOnMostSeeds) {
    std::vector<SeedResult> results;
    std::vector<Child> running;
    for (int seed = kFirstSeed; seed <= kLastSeed; ++seed) {
        running.push_back(Start(seed));
        if (static_cast<int>(running.size()) == kParallel || seed == kLastSeed) {
            for (const Child& c : running) results.push_back(Finish(c));
            running.clear();
        }
    }
    int reached = 0;
    std::printf("seed  stage  frames  deaths  end\n");
    for (const SeedResult& r : results) {
        const bool ok = !r.crashed && r.stage >= kGoal;
        reached += ok ? 1 : 0;
        std::printf("%4d  %5lld  %6lld  %6d  %s\n", r.seed, r.stage, r.frames, r.deaths,
                    r.crashed ? "no report" : ok ? "reached" : r.lost ? "lost" : "out of frames");
        EXPECT_FALSE(r.crashed) << "seed " << r.seed;
    }
    std::printf("%d of %d seeds reached stage %d\n", reached, kLastSeed - kFirstSeed + 1, kGoal);
    EXPECT_GE(reached, kNeeded);
}

}  // namespace
