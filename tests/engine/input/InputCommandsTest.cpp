/*
 * Plays short text scripts against a Runtime and checks the pointer events, game time and exit
 * status that follow. ScriptPlayer parses the text first, then carries out the commands as frames
 * run and passes touches to Input, whose events the Rig gathers after each frame. Failure has two
 * stages: a malformed line is refused at load, while a well-formed one that can't be carried out
 * (no such object, no held finger, a path that can't be written) ends the run with status 2. That
 * is why the tests assert the load before they run anything.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::Runtime;
using engine::ScriptPlayer;
using engine::Vec2;

struct Rig {
    Runtime rt;
    ScriptPlayer script;
    Input input;
    engine::Camera* cam;
    std::vector<PointerEvent> events;  // every frame's, in order
    std::vector<double> eventTimes;
    Rig() {
        engine::Screen::SetSize(540, 960);  // the expected pixels assume it
        // Keeps events from a real window or mouse out of the scripted ones, so the tests can
        // expect exact event counts.
        input.SetPollSdl(false);
        rt.AddSystem(&script);
        rt.AddSystem(&input);
        auto* c = rt.CreateObject("Main Camera");
        // With x and y at 0 the camera shows the world's origin at the middle of the screen, pixel
        // (270, 480), which the press-on test counts from.
        c->GetTransform().SetPosition({0, 0, -10});
        cam = c->AddComponent<engine::Camera>();
    }
    bool Load(const std::string& text, std::string* error = nullptr) {
        std::string e;
        const bool ok = script.LoadText(text, "test.script", &e);
        // Written on success too, so a caller's old text doesn't survive a good load.
        if (error) *error = e;
        return ok;
    }
    void RunToEnd(int maxFrames = 1000) {
        // The loop normally ends when the script does, since that quits the runtime. The cap keeps
        // a script that never ends from hanging the test.
        for (int i = 0; i < maxFrames && !rt.HasQuit(); ++i) {
            rt.RunFrame(Runtime::kFixedDelta);
            // Input's list covers one frame, so it has to be copied out before the next RunFrame.
            // The time stored beside each event is the game time after its frame.
            for (const auto& e : input.FrameEvents()) {
                events.push_back(e);
                eventTimes.push_back(rt.Time());
            }
        }
    }
};

TEST(InputCommands, BadArgumentsFailWhenTheScriptLoads) {
    // The cases cover missing, extra and non-numeric arguments, unknown words, and numbers outside
    // the accepted range, such as finger 10, a negative drag time or a height of 9000.
    const char* bad[] = {"press 1",
                         "press a 2",
                         "move 1 2 3",
                         "release now",
                         "cancel 1 2",
                         "press-on",
                         "drag 1 2",
                         "drag 1 2 -1",
                         "key",
                         "key front",
                         "screenshot",
                         "press-on A B",
                         "finger 1",
                         "finger x press 1 2",
                         "finger 10 press 1 2",
                         "finger 1.5 move 1 2",
                         "finger 1 press 1",
                         "finger 1 release 1 2",
                         "finger 1 cancel 1 2",
                         "finger 1 lift",
                         "focus",
                         "focus maybe",
                         "resize 100",
                         "resize a 100",
                         "resize -1 100",
                         "resize 100 9000"};
    for (const char* line : bad) {
        Rig r;
        std::string error;
        EXPECT_FALSE(r.Load(line, &error)) << line;
        EXPECT_NE(error.find("test.script:1:"), std::string::npos) << error;
    }
}

TEST(InputCommands, PressMoveReleaseGoThroughInput) {
    Rig r;
    ASSERT_TRUE(r.Load("press 10 20\nframes 1\nmove 30 40\nframes 1\nrelease\nframes 1\n"));
    r.RunToEnd();
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].type, PointerEvent::Down);
    EXPECT_EQ(r.events[0].topLeftPx, Vec2(10, 20));
    EXPECT_EQ(r.events[1].type, PointerEvent::Move);
    // The same point measured from the bottom edge: 960 - 40 = 920.
    EXPECT_EQ(r.events[1].bottomLeftPx, Vec2(30, 920));
    EXPECT_EQ(r.events[2].type, PointerEvent::Up);
    EXPECT_EQ(r.script.ExitStatus(), 0);
}

// `cancel` lifts finger 0 as a cancel; `finger N cancel` any finger. A drag after it has no finger.
TEST(InputCommands, CancelLiftsTheFingerAsACancel) {
    Rig r;
    ASSERT_TRUE(
        r.Load("press 10 20\nfinger 1 press 30 40\nframes 1\ncancel\nfinger 1 cancel\nframes 1\n"
               "drag 1 1 0.1\n"));
    r.RunToEnd();
    // Two presses and two cancelled lifts. The drag adds no event, because it fails before it
    // moves anything.
    ASSERT_EQ(r.events.size(), 4u);
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(r.events[i].type, PointerEvent::Up) << i;
        EXPECT_TRUE(r.events[i].cancelled) << i;
    }
    EXPECT_EQ(r.events[2].finger, 0);
    EXPECT_EQ(r.events[3].finger, 1);
    EXPECT_EQ(r.script.ExitStatus(), 2) << "drag: no finger is pressed";
}

TEST(InputCommands, PressOnFindsByNameOrTag) {
    Rig r;
    auto* ball = r.rt.CreateObject("Ball(Clone)");
    // The object's name doesn't contain "Player", so the first press can find it by tag alone; the
    // button below is found by its name.
    ball->SetTag("Player");
    ball->GetTransform().SetPosition({1, -2, 0});
    auto* button = r.rt.CreateObject("StartButton");
    button->GetTransform().SetPosition({-3, 5, 0});
    ASSERT_TRUE(r.Load("press-on Player\nrelease\nframes 1\npress-on StartButton\nframes 1\n"));
    r.RunToEnd();
    // Event 0 is the press on the ball, 1 its release and 2 the press on the button, which is why
    // the checks skip an index.
    ASSERT_GE(r.events.size(), 3u);
    // The camera's view is 14 world units high, so one unit is about 68.57 pixels. The ball at (1,
    // -2) lands at x = 270 + 68.57 = 338.57 and, counted from the top, y = 480 + 137.14 = 617.14.
    const float ppu = 960 / 14.0f;
    EXPECT_NEAR(r.events[0].topLeftPx.x, 270 + 1 * ppu, 1e-3f);
    EXPECT_NEAR(r.events[0].topLeftPx.y, 480 + 2 * ppu, 1e-3f);
    EXPECT_NEAR(r.events[2].bottomLeftPx.x, 270 - 3 * ppu, 1e-3f);
    EXPECT_NEAR(r.events[2].bottomLeftPx.y, 480 + 5 * ppu, 1e-3f);
}

TEST(InputCommands, PressOnAMissingObjectFailsTheScript) {
    Rig missing;
    // Loading succeeds because the name is looked up when the command runs, not when it is parsed.
    ASSERT_TRUE(missing.Load("press-on Nobody\nframes 1\n"));
    missing.RunToEnd();
    EXPECT_EQ(missing.script.ExitStatus(), 2);
    EXPECT_NE(missing.script.FailureMessage().find("Nobody"), std::string::npos);
    EXPECT_TRUE(missing.events.empty());
}

TEST(InputCommands, DragMovesTheFingerByWorldUnitsEvenlyOverGameTime) {
    Rig r;
    ASSERT_TRUE(r.Load("press 100 500\ndrag 2 -3 0.5\nrelease\n"));
    r.RunToEnd();
    const float ppu = 960 / 14.0f;
    ASSERT_GE(r.events.size(), 3u);
    EXPECT_EQ(r.events.front().type, PointerEvent::Down);
    EXPECT_EQ(r.events.back().type, PointerEvent::Up);
    // One move a frame for 0.5 s; the last lands on the full distance (y down on screen).
    const size_t moves = r.events.size() - 2;
    // One frame either way is allowed, since half a second need not end exactly on a frame.
    EXPECT_NEAR(double(moves), 0.5 / Runtime::kFixedDelta, 1.0);
    const double t0 = r.eventTimes.front();
    for (size_t i = 1; i + 1 < r.events.size(); ++i) {
        ASSERT_EQ(r.events[i].type, PointerEvent::Move);
        // Held at 1 because the last frame may step past the half second, and the finger must stop
        // at the full distance.
        const float f = float(std::min((r.eventTimes[i] - t0) / 0.5, 1.0));
        EXPECT_NEAR(r.events[i].topLeftPx.x, 100 + 2 * ppu * f, 0.05f);
        EXPECT_NEAR(r.events[i].topLeftPx.y, 500 + 3 * ppu * f, 0.05f);
    }
    // The script's release gives no position, so it reports where the drag ended: about (237.14,
    // 705.71).
    EXPECT_NEAR(r.events.back().topLeftPx.x, 100 + 2 * ppu, 1e-3f);
    EXPECT_NEAR(r.events.back().topLeftPx.y, 500 + 3 * ppu, 1e-3f);
    // The script waited: the release came after the drag's half second.
    EXPECT_NEAR(r.eventTimes.back() - t0, 0.5, Runtime::kFixedDelta + 1e-6);
}

TEST(InputCommands, DragWithoutAPressedFingerFails) {
    Rig r;
    ASSERT_TRUE(r.Load("drag 1 1 0.2\n"));
    r.RunToEnd();
    EXPECT_EQ(r.script.ExitStatus(), 2);
    EXPECT_NE(r.script.FailureMessage().find("drag"), std::string::npos);
}

TEST(InputCommands, KeyBackRaisesTheBackEvent) {
    Rig r;
    int backs = 0;
    auto sub = r.input.OnBack().Subscribe([&](const engine::Unit&) { ++backs; });
    ASSERT_TRUE(r.Load("key back\nframes 1\n"));
    r.RunToEnd();
    EXPECT_EQ(backs, 1);
}

TEST(InputCommands, FingerDrivesExtraFingersThroughInput) {
    Rig r;
    ASSERT_TRUE(
        r.Load("finger 1 press 10 20\nfinger 2 press 30 40\nframes 1\n"
               "finger 1 move 15 25\nfinger 2 release\nframes 1\nfinger 1 release\nframes 1\n"));
    r.RunToEnd();
    ASSERT_EQ(r.events.size(), 5u);
    // Events keep the order of the script's commands within a frame too: finger 1 moves before
    // finger 2 lifts.
    const std::pair<int, PointerEvent::Type> want[] = {{1, PointerEvent::Down},
                                                       {2, PointerEvent::Down},
                                                       {1, PointerEvent::Move},
                                                       {2, PointerEvent::Up},
                                                       {1, PointerEvent::Up}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r.events[i].finger, want[i].first) << i;
        EXPECT_EQ(r.events[i].type, want[i].second) << i;
    }
    EXPECT_EQ(r.events[2].topLeftPx, Vec2(15, 25));
    EXPECT_FALSE(r.input.FingerPressed(1));
    EXPECT_FALSE(r.input.FingerPressed(2));
}

// A finger number is checked as a number, so any way of writing a whole one must reach that finger
// (".0" once terminated the game when the command read it back as an integer).
TEST(InputCommands, FingerNumbersWrittenAsDecimalsReachTheirFinger) {
    Rig r;
    ASSERT_TRUE(r.Load("finger .0 press 10 20\nfinger 2e0 press 30 40\nfinger 3.0 press 50 60\nframes 1\n"));
    r.RunToEnd();
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].finger, 0);
    EXPECT_EQ(r.events[1].finger, 2);
    EXPECT_EQ(r.events[2].finger, 3);
    EXPECT_EQ(r.script.ExitStatus(), 0);
}

TEST(RenderCommands, FocusOffStopsGameTimeUntilFocusOn) {
    Rig r;
    // `frames` goes on counting while game time stands still; otherwise the script would never
    // reach `focus on`.
    ASSERT_TRUE(r.Load("focus off\nframes 10\nfocus on\nframes 6\n"));
    r.RunToEnd();
    EXPECT_FALSE(r.rt.TimePaused());
    // Only the frames after focus came back moved game time.
    EXPECT_NEAR(r.rt.Time(), 6 * Runtime::kFixedDelta, 2 * Runtime::kFixedDelta);
    EXPECT_EQ(r.script.ExitStatus(), 0);
}

TEST(RenderCommands, ScreenshotWritesAPngOrFailsTheScript) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("upswing_script_shot_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    // Clears a leftover from an earlier run, so the file's existence later proves that this script
    // wrote it.
    std::remove(path.c_str());
    {
        Rig r;
        engine::Renderer renderer({true, 90, 160});
        r.rt.AddSystem(&renderer);
        ASSERT_TRUE(r.Load("frames 1\nscreenshot " + path + "\n"));
        r.RunToEnd();
        EXPECT_EQ(r.script.ExitStatus(), 0);
        EXPECT_TRUE(std::filesystem::exists(path));
        // The renderer is declared after the Rig and so is destroyed before it; taking it out
        // first leaves the runtime no pointer to a dead system.
        r.rt.RemoveSystem(&renderer);
    }
    std::remove(path.c_str());
    Rig r;
    ASSERT_TRUE(r.Load("screenshot /nonexistent-dir/x.png\n"));
    r.RunToEnd();
    EXPECT_EQ(r.script.ExitStatus(), 2);
}

}  // namespace
