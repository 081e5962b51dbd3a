/*
 * Feeds scripted finger presses, moves and releases through a runtime frame by frame and checks
 * which touch events the gesture system delivers. A shared rig wires runtime, input and gestures
 * together and collects delivered starts and ups in two vectors, so a test injects pointer
 * changes, runs a frame and then reads the vectors. Injected positions count y from the top, while
 * events report it from the bottom. Two tests shut delivery with a switch or a modal, and the last
 * checks the global lookup when no gesture system is alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Check.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::Input;
using engine::Runtime;
using engine::SceneObject;
using engine::TouchGestures;
using engine::TouchInfo;
using engine::Vec2;

// Members are destroyed in reverse order, so the subscriptions go before the vectors and the
// gesture system their callbacks rely on. The callbacks capture this, so a rig must stay where it
// was built.
struct Rig {
    Runtime rt;
    Input input;
    TouchGestures gestures;
    SceneObject* ball;
    std::vector<TouchInfo> starts, ups;
    engine::Disposable s1, s2;
    Rig() {
        engine::Screen::SetSize(540, 960);  // the expected pixels assume it
        input.SetPollSdl(false);
        rt.AddSystem(&input);
        rt.AddSystem(&gestures);
        ball = rt.CreateObject("Ball");
        // The ball covers the top-left 100x100 pixels (bottom-left y from 860 up on a 960-high screen).
        gestures.SetPicker([this](Vec2 p) { return p.x < 100 && p.y > 860 ? ball : nullptr; });
        s1 = gestures.OnTouchStart().Subscribe([this](const TouchInfo& t) { starts.push_back(t); });
        s2 = gestures.OnTouchUp().Subscribe([this](const TouchInfo& t) { ups.push_back(t); });
    }
    void Frame() { rt.RunFrame(Runtime::kFixedDelta); }
};

TEST(TouchGestures, UpCarriesTheObjectPickedAtTheStartOfThatFinger) {
    Rig r;
    EXPECT_EQ(&TouchGestures::Get(), &r.gestures);
    EXPECT_TRUE(r.gestures.Enabled());
    r.input.InjectDown(0, {50, 50});
    r.input.InjectDown(1, {300, 300});
    r.Frame();
    ASSERT_EQ(r.starts.size(), 2u);
    EXPECT_EQ(r.starts[0].finger, 0);
    EXPECT_EQ(r.starts[0].picked.Get(), r.ball);
    // The y is flipped against the screen height: 960 - 50 = 910.
    EXPECT_EQ(r.starts[0].screenPx, Vec2(50, 910));
    EXPECT_EQ(r.starts[1].picked.Get(), nullptr);

    // Moves raise nothing; the up far from the ball still names it.
    r.input.InjectMove(0, {400, 600});
    r.Frame();
    EXPECT_TRUE(r.ups.empty());
    r.input.InjectUp(0);
    // Finger 1 lifts over the ball, at y 960 - 10 = 950, yet must report null because it went down
    // elsewhere.
    r.input.InjectUp(1, {10, 10});
    r.Frame();
    ASSERT_EQ(r.ups.size(), 2u);
    EXPECT_EQ(r.ups[0].picked.Get(), r.ball);
    // Finger 0 was lifted without a position, so the up sits where the move left it: y is 960 -
    // 600 = 360.
    EXPECT_EQ(r.ups[0].screenPx, Vec2(400, 360));
    EXPECT_EQ(r.ups[1].finger, 1);
    EXPECT_EQ(r.ups[1].picked.Get(), nullptr);
}

TEST(TouchGestures, PickedObjectReadsNullOnceDestroyed) {
    Rig r;
    r.input.InjectDown(0, {50, 50});
    r.Frame();
    // The object dies between down and up, so the remembered pick has to read null rather than
    // dangle.
    r.rt.Destroy(r.ball);
    r.input.InjectUp(0);
    r.Frame();
    ASSERT_EQ(r.ups.size(), 1u);
    EXPECT_EQ(r.ups[0].picked.Get(), nullptr);
}

TEST(TouchGestures, DeliverySwitchTracesEveryChangeAndBlocksEvents) {
    Rig r;
    engine::TraceRecorder trace;
    r.gestures.SetEnabled(false);
    // Repeating the current state leaves no trace line, so the four switch calls in this test give
    // three lines.
    r.gestures.SetEnabled(false);
    EXPECT_FALSE(r.gestures.Enabled());
    r.input.InjectDown(0, {50, 50});
    r.Frame();
    r.input.InjectUp(0);
    r.Frame();
    EXPECT_TRUE(r.starts.empty());
    EXPECT_TRUE(r.ups.empty());

    r.gestures.SetEnabled(true);
    r.input.InjectDown(0, {50, 50});
    r.Frame();
    EXPECT_EQ(r.starts.size(), 1u);
    // Switched off mid-touch: the up is not delivered either.
    r.gestures.SetEnabled(false);
    r.input.InjectUp(0);
    r.Frame();
    EXPECT_TRUE(r.ups.empty());

    auto lines = trace.Events("touch_delivery");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["enabled"], false);
    EXPECT_EQ(lines[1]["enabled"], true);
    EXPECT_EQ(lines[2]["enabled"], false);
}

TEST(TouchGestures, ModalBlocksGesturesButInputStillSeesThePointer) {
    Rig r;
    int ad = 0;
    r.input.PushModal(&ad);
    r.input.InjectDown(0, {50, 50});
    r.Frame();
    EXPECT_TRUE(r.input.PointerWentDown());
    EXPECT_TRUE(r.starts.empty());
    r.input.InjectUp(0);
    r.Frame();
    EXPECT_TRUE(r.ups.empty());
    r.input.PopModal(&ad);
    r.input.InjectDown(0, {50, 50});
    r.Frame();
    ASSERT_EQ(r.starts.size(), 1u);
    EXPECT_EQ(r.starts[0].picked.Get(), r.ball);
}

TEST(TouchGestures, GetIsTheRuntimesOwnAndAMissingOneIsAFault) {
    engine::Runtime rt;
    {
        TouchGestures live;
        EXPECT_EQ(&TouchGestures::Get(), &live);
    }
    // A death check runs its statement in a child process, so the one-time message is still
    // unspent in this process when stderr is captured below.
    EXPECT_DEATH(TouchGestures::Get(), "no gesture system");
    // Outside the tests it is logged once and the caller talks to a stand-in that is never fed.
    engine::check::SetFatal(false);
    testing::internal::CaptureStderr();
    TouchGestures& standIn = TouchGestures::Get();
    EXPECT_EQ(&TouchGestures::Get(), &standIn);
    const std::string said = testing::internal::GetCapturedStderr();
    engine::check::SetFatal(true);
    EXPECT_TRUE(standIn.Enabled());
    EXPECT_NE(said.find("no gesture system"), std::string::npos) << said;
    // Equal first and last positions mean the message appears exactly once, although Get ran
    // twice.
    EXPECT_EQ(said.find("no gesture system"), said.rfind("no gesture system")) << said;
}

}  // namespace
