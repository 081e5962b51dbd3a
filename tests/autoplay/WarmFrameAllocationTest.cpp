// Once the stage is warm, a frame of play between two catches allocates nothing from the heap: the
// whole game, Box2D included, through the frames a player makes — the ball hanging and settling, the
// press on it, the drag, the release and its timers, the flight, blocks burst and recycled. The
// built-in player plays from the menu in a child process (the game's singletons live as long as
// a process); its own turn is not counted, it is the instrument. A catch frame places the next
// point and its blocks, and the frame the run ends in shows the result panel: neither is between
// catches, both are counted apart and reported. The warm-up and the first half of the catches are
// drawn to the software target, as a window would draw every frame. SDL's blitter keeps a malloc'd
// note of each source it copies from, made again when a texture is new (the score label's, just
// after a catch) or a copy's colour modulation switches on or off, so drawn frames are held to the
// C++ count (the game's and the engine's own); the frames of the second half, not drawn, to every
// allocation.
// (Drawn first: a label changed at a catch while nothing drew is painted anew in the next drawn
// frame, which would charge the catch's work to a frame between catches.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "autoplay/Autoplayer.hpp"
#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"
#include "tests/support/AllocationCounter.hpp"

namespace {

using Phase = Tarvel::Autoplay::Autoplayer::Phase;

constexpr long long kWarmStage = 3;  // pools, buffers and the tasks' frames have their sizes
constexpr long long kCatchesMeasured = 6;
constexpr long long kFramesPerStage = 60LL * 60;  // a generous minute of game time per stage

// The autoplayer, with its turn left out of the count.
class UncountedPlayer : public engine::System {
public:
    void BeginFrame() override {
        alloctest::NotCounted instrument;
        player.BeginFrame();
    }
    Tarvel::Autoplay::Autoplayer player;
};

struct Report {
    bool reachedWarmStage = false;
    long long betweenFrames = 0;
    long long betweenAllocations = 0;     // every allocation in frames not drawn, C++ ones in drawn frames
    long long drawnFrames = 0;            // of those, drawn to the software target
    long long rasteriserAllocations = 0;  // the C allocations of drawn frames
    long long releases = 0;               // frames in which the finger let go of the ball
    long long presses = 0;                // frames in which it pressed on the ball
    long long settlingFrames = 0, draggingFrames = 0, flyingFrames = 0;
    long long catches = 0;
    long long catchAllocations = 0;  // counted as the frames between are
    long long runEndFrames = 0;
    char offenders[512] = {};  // the first frames that allocated
};

Report Measure() {
    Report r;
    char dir[] = "/tmp/upswing-alloc-XXXXXX";
    if (!mkdtemp(dir)) return r;
    {
        UncountedPlayer driver;
        Tarvel::Autoplay::HeadlessGameOptions options;
        options.seed = 1;
        options.dataDir = dir;
        options.autoplay = false;
        options.driver = &driver;
        Tarvel::Autoplay::HeadlessGame game(options);
        if (!game.Ok()) {
            std::fprintf(stderr, "%s\n", game.Error().c_str());
            return r;
        }
        auto& doc = Tarvel::GameDocument::Instance();
        bool runEnded = false;
        engine::Disposable over = doc.IsGameOver.SubscribeChanges([&runEnded](const bool& v) {
            if (v) runEnded = true;
        });
        game.SetDrawing(true);
        for (long long i = 0; i < kFramesPerStage * (kWarmStage + 2) && doc.StageCount.Value() < kWarmStage;
             ++i) {
            game.RunFrame();
        }
        r.reachedWarmStage = doc.StageCount.Value() >= kWarmStage;
        std::string offenders;
        for (long long i = 0;
             r.reachedWarmStage && r.catches < kCatchesMeasured && i < kFramesPerStage * kCatchesMeasured;
             ++i) {
            const long long stage = doc.StageCount.Value();
            const Phase before = driver.player.CurrentPhase();
            const bool draw = r.catches < kCatchesMeasured / 2;
            game.SetDrawing(draw);
            runEnded = false;
            long long allocations = 0, all = 0;
            {
                alloctest::CountAllocations count;
                game.RunFrame();
                all = count.Count();
                allocations = draw ? count.CppCount() : all;
            }
            const Phase after = driver.player.CurrentPhase();
            if (doc.StageCount.Value() < stage) break;  // restarted from the result panel
            if (doc.StageCount.Value() > stage) {
                ++r.catches;
                r.catchAllocations += allocations;
                continue;
            }
            if (runEnded) {
                ++r.runEndFrames;
                break;
            }
            if (before == Phase::Watching || after == Phase::Watching) continue;  // no ball on the stage
            ++r.betweenFrames;
            r.betweenAllocations += allocations;
            r.drawnFrames += draw ? 1 : 0;
            r.rasteriserAllocations += all - allocations;
            r.presses += before == Phase::Settling && after == Phase::Pressing ? 1 : 0;
            r.releases += before == Phase::Holding && after == Phase::Flying ? 1 : 0;
            r.settlingFrames += after == Phase::Settling ? 1 : 0;
            r.draggingFrames += after == Phase::Dragging ? 1 : 0;
            r.flyingFrames += after == Phase::Flying ? 1 : 0;
            if (allocations > 0 && offenders.size() < 400) {
                offenders += "frame " + std::to_string(i) + " (phase " +
                             std::to_string(static_cast<int>(before)) + "->" +
                             std::to_string(static_cast<int>(after)) + (draw ? ", drawn" : "") +
                             "): " + std::to_string(allocations) + "; ";
            }
        }
        std::strncpy(r.offenders, offenders.c_str(), sizeof r.offenders - 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

TEST(WarmFrameAllocation, FramesOfPlayBetweenCatchesAllocateNothing) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Report r = Measure();
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Report r;
    const bool got = read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the measuring child did not report";
    ASSERT_TRUE(r.reachedWarmStage) << "the autoplayer did not reach stage " << kWarmStage;

    std::printf("between catches: %lld frames (%lld drawn), %lld allocations; %lld presses, %lld releases\n",
                r.betweenFrames, r.drawnFrames, r.betweenAllocations, r.presses, r.releases);
    std::printf("catches: %lld, %lld allocations; frames ending the run: %lld; SDL's rasteriser: %lld\n",
                r.catches, r.catchAllocations, r.runEndFrames, r.rasteriserAllocations);
    EXPECT_EQ(r.betweenAllocations, 0) << r.offenders;

    // The measurement saw what a player does between catches, not only a ball hanging still.
    EXPECT_GE(r.catches, 3);
    EXPECT_GE(r.presses, 3);
    EXPECT_GE(r.releases, 3);
    EXPECT_GT(r.settlingFrames, 0);
    EXPECT_GT(r.draggingFrames, 0);
    EXPECT_GT(r.flyingFrames, 0);
    EXPECT_GT(r.drawnFrames, 0);
    EXPECT_LT(r.drawnFrames, r.betweenFrames) << "no frame was held to every allocation";
}

}  // namespace
