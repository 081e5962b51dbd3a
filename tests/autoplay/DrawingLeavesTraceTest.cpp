// Drawing changes nothing the game does: the same seed played with every frame drawn to the
// software target and with none drawn writes the same trace, byte for byte, and so does a run
// drawn with the ball's squash and stretch switched off. Each run is a child process of its own
// (the game's singletons live as long as a process).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "gameplay/BallSquash.hpp"

namespace {

constexpr long long kFrames = 60LL * 75;  // past catches and block bursts (seed 2: the first at frame 4,258)

// Plays in a child; true when it exited cleanly having reached `stage` 3 or more. Without `give`
// every ball is drawn round: its squash and stretch is switched off before each frame.
bool PlayInChild(std::uint64_t seed, bool drawing, bool give, const std::string& dir,
                 const std::string& trace) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::filesystem::create_directories(dir);
        long long stage = 0;
        {
            if (!engine::Trace::Open(trace)) _exit(2);
            Tarvel::Autoplay::HeadlessGameOptions options;
            options.seed = seed;
            options.dataDir = dir;
            options.drawing = drawing;
            Tarvel::Autoplay::HeadlessGame game(options);
            if (!game.Ok()) _exit(3);
            for (long long i = 0; i < kFrames; ++i) {
                if (!give) {
                    engine::SceneObject* ball = engine::Runtime::Current().FindWithTag("Player");
                    if (auto* squash = ball ? ball->GetComponent<Tarvel::BallSquash>() : nullptr)
                        squash->SetEnabled(false);
                }
                game.RunFrame();
                stage = std::max(stage, Tarvel::GameDocument::Instance().StageCount.Value());
            }
            engine::Trace::Close();
        }
        _exit(stage >= 3 ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DrawingLeavesTrace, TheSameSeedDrawnOrNotWritesTheSameTrace) {
    char base[] = "/tmp/upswing-draw-trace-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string dir = base;
    for (std::uint64_t seed : {2u}) {
        const std::string drawn = dir + "/drawn" + std::to_string(seed) + ".jsonl";
        const std::string plain = dir + "/plain" + std::to_string(seed) + ".jsonl";
        const std::string round = dir + "/round" + std::to_string(seed) + ".jsonl";
        ASSERT_TRUE(PlayInChild(seed, true, true, dir + "/d" + std::to_string(seed), drawn))
            << "seed " << seed;
        ASSERT_TRUE(PlayInChild(seed, false, true, dir + "/p" + std::to_string(seed), plain))
            << "seed " << seed;
        ASSERT_TRUE(PlayInChild(seed, true, false, dir + "/r" + std::to_string(seed), round))
            << "seed " << seed;
        const std::string a = Read(drawn), b = Read(plain), c = Read(round);
        EXPECT_NE(a.find("\"what\":\"burst\""), std::string::npos) << "seed " << seed << " burst no block";
        EXPECT_TRUE(a == b) << "seed " << seed << ": the traces differ (" << a.size() << " and " << b.size()
                            << " bytes)";
        EXPECT_TRUE(a == c) << "seed " << seed << ": the ball's give changed the trace (" << a.size()
                            << " and " << c.size() << " bytes)";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
