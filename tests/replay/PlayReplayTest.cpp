// A run the autoplayer plays in this process is recorded, and played back in process, again and
// again, to the same stage and the same trace; a replay from another build or over the limits is
// refused unplayed. (One recording per test: a second autoplayed game in one process does not
// start clean yet, while the runtime does not own all of the engine's state.)
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"
#include "engine/automation/ReplayRecorder.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "replay/ReplayGame.hpp"

namespace {

using Tarvel::Replays::PlayReplay;
using Tarvel::Replays::ReplayResult;

// The first finished run of an autoplayed game with `seed`.
std::optional<engine::Replay> RecordRun(std::uint64_t seed) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("play_replay_" + std::to_string(::getpid()));
    std::optional<engine::Replay> run;
    {
        Tarvel::Autoplay::HeadlessGameOptions options;
        options.seed = seed;
        options.dataDir = dir;
        Tarvel::Autoplay::HeadlessGame game(options);
        if (!game.Ok()) {
            ADD_FAILURE() << game.Error();
            return std::nullopt;
        }
        auto& recorder = game.Runtime().Adopt(std::make_unique<engine::ReplayRecorder>());
        for (int i = 0; i < 60 * 60 * 10 && !recorder.LastRun(); ++i) game.RunFrame();
        run = recorder.LastRun();
    }
    std::filesystem::remove_all(dir);
    return run;
}

std::vector<std::string> Lines(const engine::TraceRecorder& trace) {
    std::vector<std::string> out;
    for (const auto& line : trace.Lines()) out.push_back(line.dump());
    return out;
}

TEST(PlayReplay, ARecordedRunPlaysBackToItsStageEveryTimeInOneProcess) {
    const std::optional<engine::Replay> run = RecordRun(3);
    ASSERT_TRUE(run) << "the autoplayer finished no run";
    ASSERT_GE(run->stages, 5) << "too short a run to show anything";

    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::TraceRecorder trace;
        const ReplayResult r = PlayReplay(*run);
        ASSERT_EQ(r.status, ReplayResult::Status::Played) << r.error;
        EXPECT_TRUE(r.matches) << r.error;
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.stages, run->stages);
        EXPECT_EQ(r.frames, run->Frames());
        EXPECT_FALSE(engine::Runtime::Exists()) << "the replay's runtime outlived it";
        ASSERT_FALSE(trace.Lines().empty());
        EXPECT_EQ(trace.Lines().back()["event"], "replay");
        EXPECT_EQ(trace.Lines().back()["stages"], run->stages);
        if (i == 0) {
            first = Lines(trace);
        } else {
            EXPECT_TRUE(Lines(trace) == first) << "the same replay wrote another trace";
        }
    }
}

TEST(PlayReplay, AnotherRunsInputDoesNotReachItsStage) {
    const std::optional<engine::Replay> run = RecordRun(3);
    ASSERT_TRUE(run);
    // The same run with its second half's input gone: the ball hangs where it was left.
    engine::Replay cut = *run;
    std::erase_if(cut.events, [&](const engine::ReplayEvent& e) { return e.frame > cut.Frames() / 2; });
    const ReplayResult r = PlayReplay(cut);
    ASSERT_EQ(r.status, ReplayResult::Status::Played) << r.error;
    EXPECT_FALSE(r.matches);
    EXPECT_LT(r.stages, run->stages);
    EXPECT_FALSE(r.error.empty());
}

TEST(PlayReplay, RefusesAnotherBuildAndALongerRunThanAllowedUnplayed) {
    const std::optional<engine::Replay> run = RecordRun(3);
    ASSERT_TRUE(run);
    engine::TraceRecorder trace;
    engine::Replay other = *run;
    other.build = "0000000000000000";
    ReplayResult r = PlayReplay(other);
    EXPECT_EQ(r.status, ReplayResult::Status::Refused);
    EXPECT_NE(r.error.find("recorded by build 0000000000000000"), std::string::npos) << r.error;

    Tarvel::Replays::ReplayLimits limits;
    limits.maxFrames = run->Frames() - 1;
    r = PlayReplay(*run, limits);
    EXPECT_EQ(r.status, ReplayResult::Status::Refused);
    EXPECT_NE(r.error.find("more than the limit"), std::string::npos) << r.error;
    EXPECT_TRUE(trace.Lines().empty()) << "a refused replay was played";
}

}  // namespace
