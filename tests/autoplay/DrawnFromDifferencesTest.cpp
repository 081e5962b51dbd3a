// The software target keeps its pixels, so a frame is drawn again only where its draw calls differ
// from the last frame's. Played twice with one seed, every frame drawn, once that way and once with
// each frame drawn whole: the two must show the same pixels at every frame, through the start and
// loading screens, the menu, the tutorial and play with its catches. Each run is a child process of
// its own (the game's singletons live as long as a process); it writes a hash of each frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"
#include "engine/render/Renderer.hpp"

namespace {

constexpr long long kFrames = 60LL * 45;  // the menu, and past several catches

std::uint64_t Hash(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 1469598103934665603ULL;
    for (std::uint32_t p : pixels) h = (h ^ p) * 1099511628211ULL;
    return h;
}

// Plays in a child, writing one line a frame: the frame's hash and how many of its pixels were
// drawn. True when it exited cleanly having caught the ball at least twice.
bool PlayInChild(bool whole, const std::string& dir, const std::string& out) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::filesystem::create_directories(dir);
        long long stage = 0;
        {
            Tarvel::Autoplay::HeadlessGameOptions options;
            options.seed = 3;
            options.dataDir = dir;
            options.drawing = true;
            Tarvel::Autoplay::HeadlessGame game(options);
            if (!game.Ok()) _exit(3);
            std::FILE* f = std::fopen(out.c_str(), "w");
            if (!f) _exit(2);
            std::vector<std::uint32_t> pixels;
            for (long long i = 0; i < kFrames; ++i) {
                if (whole) game.Renderer().DrawWholeNextFrame();
                game.RunFrame();
                if (!game.Renderer().ReadTarget(pixels)) _exit(5);
                std::fprintf(f, "%llu %lld\n", static_cast<unsigned long long>(Hash(pixels)),
                             game.Renderer().LastDrawStats().pixelsDrawn);
                stage = std::max(stage, Tarvel::GameDocument::Instance().StageCount.Value());
            }
            std::fclose(f);
        }
        _exit(stage >= 3 ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Frame {
    unsigned long long hash = 0;
    long long drawn = 0;
};

std::vector<Frame> Read(const std::string& path) {
    std::vector<Frame> frames;
    std::ifstream in(path);
    for (Frame f; in >> f.hash >> f.drawn;) frames.push_back(f);
    return frames;
}

TEST(DrawnFromDifferences, EveryFrameShowsWhatTheFrameDrawnWholeShows) {
    char base[] = "/tmp/upswing-differences-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string dir = base;
    ASSERT_TRUE(PlayInChild(false, dir + "/a", dir + "/parts.txt"));
    ASSERT_TRUE(PlayInChild(true, dir + "/b", dir + "/whole.txt"));
    const std::vector<Frame> parts = Read(dir + "/parts.txt"), whole = Read(dir + "/whole.txt");
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(kFrames));
    ASSERT_EQ(whole.size(), parts.size());
    const long long all = 540LL * 960;
    long long partial = 0, untouched = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_EQ(parts[i].hash, whole[i].hash)
            << "frame " << i + 1 << " differs (" << parts[i].drawn << " pixels drawn from its differences)";
        EXPECT_EQ(whole[i].drawn, all);
        partial += parts[i].drawn < all;
        untouched += parts[i].drawn == 0;
    }
    // The screens before play mostly stand still: most of their frames draw little or nothing.
    EXPECT_GT(partial, 200) << "frames drawn from their differences";
    EXPECT_GT(untouched, 50) << "frames with nothing to draw";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
