/*
 * Loads short scripts into a ScriptPlayer and steps a Runtime by hand, one fixed step a frame, so
 * that waits can be checked to the exact frame without real time passing. Faults in the text show
 * up at load as an error string; what happens while running shows in the exit status, the frame
 * count and the network switch that scripts turn on and off. A script that reaches its end or
 * fails makes the runtime quit, which is what ends the stepping loops.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Scenes().Register("S", [](Scene&) {});
        rt.Scenes().LoadScene("S");
        rt.AddSystem(&player);
    }
    bool Load(const std::string& text) { return player.LoadText(text, "t.script", &error); }
    // Steps until the script has made the runtime quit. The limit keeps a script that never ends
    // from hanging the test; the caller's checks then have to notice that it did not finish.
    void RunToQuit(int limit = 10000) {
        for (int i = 0; i < limit && !rt.HasQuit(); ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
    ScriptPlayer player;
    std::string error;
};

TEST_F(ScriptPlayerTest, BadLinesFailAtLoadWithFileAndLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", "t.script:2: unknown command 'fly'"},
        {"wait\n", "t.script:1: wait takes 1 argument"},
        {"wait -1\n", "t.script:1: '-1' must not be negative"},
        {"wait abc\n", "t.script:1: 'abc' is not a number"},
        {"# ok\n\nframes 1.5\n", "t.script:3: '1.5' is not a frame count"},
        {"until\n", "t.script:1: until needs an event name"},
        {"until quit within\n",
         "t.script:1: until: 'within' needs one positive number of seconds, at the end"},
        {"until x nokey\n", "t.script:1: until: expected key=value, got 'nokey'"},
        {"network maybe\n", "t.script:1: network takes on or off"},
        {"wait 1\x01\n", "t.script:1: control character in script"},
        // Commands read their numbers as floats, which would throw on these.
        {"wait 1e39\n", "t.script:1: '1e39' is out of range"},
        {"wait 1e-40\n", "t.script:1: '1e-40' is out of range"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(Load(c.text)) << c.text;
        EXPECT_EQ(error, c.expect);
    }
}

// The engine's commands are constant tables: each name in one table only (a second one would
// never be reached), each with something to run, the subsystems' found without any set-up.
TEST(ScriptCommands, EachNameIsInOneTableAndEverySubsystemsCommandIsFound) {
    std::set<std::string> names;
    for (const ScriptPlayer::Command* c : ScriptPlayer::AllCommands()) {
        EXPECT_TRUE(names.insert(c->name).second) << c->name << " is in two tables";
        EXPECT_NE(c->run, nullptr) << c->name;
    }
    for (const char* name : {"wait", "until", "press", "drag", "screenshot", "ad-fill", "click"})
        EXPECT_NE(ScriptPlayer::FindCommand(name), nullptr) << name;
    EXPECT_EQ(ScriptPlayer::FindCommand("fly"), nullptr);
}

// A player's own command is its alone: checked at load, run in its frame, unknown to the next player.
TEST_F(ScriptPlayerTest, APlayersOwnCommandIsCheckedRunAndKnownToItAlone) {
    int runs = 0;
    // The first function checks the arguments at load and the second runs the command. A null
    // blocker leaves nothing to wait for. The counter is captured by reference, so the command
    // must not run after this test body ends.
    player.AddCommand(
        "count", [](const std::vector<std::string>& a) { return ScriptPlayer::ExpectCount(a, 0, 0); },
        [&](const std::vector<std::string>&) -> ScriptPlayer::Blocker {
            ++runs;
            return nullptr;
        });
    EXPECT_FALSE(Load("count 3\n"));
    EXPECT_EQ(error, "t.script:1: count takes 0 arguments");
    ASSERT_TRUE(Load("count\ncount\n")) << error;
    RunToQuit();
    EXPECT_EQ(runs, 2);
    ScriptPlayer other;
    EXPECT_FALSE(other.LoadText("count\n", "o.script", &error));
    EXPECT_EQ(error, "o.script:1: unknown command 'count'");
}

TEST_F(ScriptPlayerTest, CommandsBetweenWaitsRunInOneFrameAndTheScriptEndQuits) {
    // Made before the first frame so that it is listening when the quit event comes.
    TraceRecorder trace;
    ASSERT_TRUE(Load("network off\nwait 0.5\nnetwork on\n")) << error;
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_FALSE(rt.NetworkReachable());
    RunToQuit();
    EXPECT_TRUE(rt.NetworkReachable());
    EXPECT_EQ(player.ExitStatus(), 0);
    // The frame that starts the wait moves the clock on as well, so the total is one step more
    // than the wait itself.
    EXPECT_NEAR(rt.Time(), 0.5 + Runtime::kFixedDelta, 1e-6);
    EXPECT_EQ(trace.Count("quit"), 1);
}

TEST_F(ScriptPlayerTest, UntilWaitsForAMatchingEventOrTimesOutWithStatusThree) {
    ASSERT_TRUE(Load("until ping n=2 within 1\n"));
    // The first ping has the wrong n and must be passed over; the second matches and ends the
    // wait. Returning true keeps the job going, which it needs to reach both frames.
    rt.AddFrameJob([this] {
        if (rt.FrameCount() == 10) Trace::Emit("ping", {{"n", 1}});
        if (rt.FrameCount() == 20) Trace::Emit("ping", {{"n", 2}});
        return true;
    });
    RunToQuit();
    EXPECT_EQ(player.ExitStatus(), 0);
    EXPECT_EQ(rt.FrameCount(), 21);
}

TEST_F(ScriptPlayerTest, UntilOutOfTimeExitsThree) {
    // The second line is a probe: had it run after the timeout, the network would be off.
    ASSERT_TRUE(Load("until never within 0.5\nnetwork off\n"));
    RunToQuit();
    EXPECT_EQ(player.ExitStatus(), 3);
    EXPECT_TRUE(rt.NetworkReachable()) << "nothing after the failed line runs";
    EXPECT_NE(player.FailureMessage().find("t.script:1"), std::string::npos);
}

// Game time stands still under a full-screen ad; the wait still ends, a fixed step a frame.
TEST(ScriptPlayerUntil, EndsWhileGameTimeStandsStill) {
    std::string error;
    struct Case {
        const char* what;
        int pausedFrom;  // frame from which game time stands still, 0 for never
        int lastFrame;   // the frame in which the wait gives up
    };
    // The last frame is the same in all rows, since a pause must neither stretch nor shorten the
    // wait.
    const Case cases[] = {
        {"running throughout", 0, 32},
        {"paused from the start", 1, 32},
        {"paused half way", 16, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh in each round, and without the fixture, because just one Runtime may exist
        // at a time.
        Runtime run;
        ScriptPlayer script;
        run.AddSystem(&script);
        ASSERT_TRUE(script.LoadText("until never within 0.5\n", "t.script", &error));
        run.AddFrameJob([&] {
            // The job sees a count one below the frame the table names, so a row with 16 pauses
            // when the count is 15.
            if (c.pausedFrom > 1 && run.FrameCount() + 1 == c.pausedFrom) run.SetTimePaused("ad", true);
            return true;
        });
        // A pause from frame 1 has to be in place before the first frame is run, so the job leaves
        // this row out.
        if (c.pausedFrom == 1) run.SetTimePaused("ad", true);
        for (int i = 0; i < 1000 && !run.HasQuit(); ++i) run.RunFrame(Runtime::kFixedDelta);
        EXPECT_EQ(script.ExitStatus(), 3);
        EXPECT_EQ(run.FrameCount(), c.lastFrame);
    }
}

TEST_F(ScriptPlayerTest, FramesCountsFrames) {
    ASSERT_TRUE(Load("frames 30\nquit\n"));
    RunToQuit();
    // The wait starts in the first frame and quit runs 30 frames later, which makes 31.
    EXPECT_EQ(rt.FrameCount(), 31);
}

TEST_F(ScriptPlayerTest, FramesAsManyAsALongHoldsWaitsInsteadOfOverflowing) {
    // The second number is the largest a signed 64-bit integer holds. Three frames go by first, so
    // adding it to the current count would overflow; a sum wrapped to a negative number would end
    // the wait at once and let quit run, well within the 20 frames stepped here.
    ASSERT_TRUE(Load("frames 3\nframes 9223372036854775807\nquit\n")) << error;
    RunToQuit(20);
    EXPECT_FALSE(rt.HasQuit());
    EXPECT_EQ(player.GetStatus(), ScriptPlayer::Status::Running);
}

}  // namespace
