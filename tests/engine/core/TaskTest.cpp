/*
 * Runs coroutine tasks owned by a component and checks in which frame each one resumes and what
 * ends it. Worker's tasks append to a list of marks whenever they get control, and the fixture
 * steps the runtime one fixed frame at a time, so comparing marks shows exactly when a task ran.
 * The later tests end tasks by stopping, deactivating or destroying, and await a scene load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

class Worker : public Component {
public:
    // Frame numbers, except in StopsItself, which writes 1 and 2 as plain step markers.
    std::vector<long long> marks;
    Task WaitThenMark(double s) {
        marks.push_back(Time::Frame());
        co_await Wait(s);
        marks.push_back(Time::Frame());
    }
    Task EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(Time::Frame());
            co_await NextFrame();
        }
    }
    // The flag is read through the pointer in later frames, so it must outlive the task.
    Task UntilFlag(bool* flag) {
        co_await Until([flag] { return *flag; });
        marks.push_back(Time::Frame());
    }
    Task StopsItself() {
        marks.push_back(1);
        // Called while this very task is running; the second mark must never be written.
        StopAllTasks();
        co_await NextFrame();
        marks.push_back(2);
    }
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Scenes().Register("S", [](Scene&) {});
        rt.Scenes().LoadScene("S");
        obj = rt.CreateObject("W");
        w = obj->AddComponent<Worker>();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
    SceneObject* obj;
    Worker* w;
};

// At 60 frames a second, S seconds is 60*S frames; the task resumes in exactly that frame.
TEST_F(TaskTest, WaitResumesInTheFirstFrameAtWhichTheTimeHasPassed) {
    struct Case {
        double seconds;
        long long frames;
    };
    // At 60 frames a second 0.25 s is 15 frames. 0.01 s is 0.6 of a frame and rounds up to 1, and
    // a wait of zero still gives up one frame.
    for (Case c : {Case{0.25, 15}, Case{1.0, 60}, Case{3.5, 210}, Case{0.01, 1}, Case{0.0, 1}}) {
        w->marks.clear();
        Frame();  // start from a frame boundary
        w->StartTask(w->WaitThenMark(c.seconds));
        ASSERT_EQ(w->marks.size(), 1u) << "runs at once up to its first wait";
        const long long started = w->marks[0];
        // Two frames more than needed, so a task that resumes late shows up as a wrong frame
        // number instead of a missing mark.
        Frame(static_cast<int>(c.frames) + 2);
        ASSERT_EQ(w->marks.size(), 2u) << c.seconds;
        EXPECT_EQ(w->marks[1] - started, c.frames) << c.seconds;
    }
}

TEST_F(TaskTest, NextFrameAndUntil) {
    w->StartTask(w->EveryFrame(3));
    Frame(5);
    ASSERT_EQ(w->marks.size(), 3u);
    EXPECT_EQ(w->marks[1], w->marks[0] + 1);
    EXPECT_EQ(w->marks[2], w->marks[1] + 1);

    bool flag = false;
    w->marks.clear();
    w->StartTask(w->UntilFlag(&flag));
    Frame(3);
    EXPECT_TRUE(w->marks.empty());
    flag = true;
    Frame();
    EXPECT_EQ(w->marks.size(), 1u);
}

TEST_F(TaskTest, StopAllTasksEndsThemEvenFromInside) {
    w->StartTask(w->WaitThenMark(0.5));
    w->StartTask(w->EveryFrame(100));
    EXPECT_EQ(w->RunningTaskCount(), 2);
    w->StopAllTasks();
    EXPECT_EQ(w->RunningTaskCount(), 0);
    w->marks.clear();
    // The half-second wait would have ended after 30 frames, so 40 are enough to expose a task
    // that survived.
    Frame(40);
    EXPECT_TRUE(w->marks.empty());

    w->StartTask(w->StopsItself());
    Frame(3);
    EXPECT_EQ(w->marks, (std::vector<long long>{1}));
}

TEST_F(TaskTest, TasksEndWithTheirComponentAndWhenDeactivated) {
    w->StartTask(w->EveryFrame(100));
    Frame(2);
    obj->SetActive(false);
    // Taken after deactivation; a task still alive would add a mark in each of the next three
    // frames.
    const size_t n = w->marks.size();
    Frame(3);
    EXPECT_EQ(w->marks.size(), n);
    obj->SetActive(true);
    w->StartTask(w->EveryFrame(100));
    rt.Destroy(obj);
    Frame(3);
    // Counts the tasks of the whole runtime, so neither the deactivated task nor the one whose
    // object was destroyed may linger.
    EXPECT_EQ(rt.Tasks().Count(), 0);
}

TEST_F(TaskTest, TaskAwaitsASceneLoad) {
    rt.Scenes().Register("Next", [](Scene&) {});
    bool loaded = false;
    struct Loader : Component {
        Task Load(bool* out) {
            auto op = Runtime::Current().Scenes().LoadSceneAsync("Next", LoadMode::Additive);
            // Resumes only when the load is done, so the flag behind the pointer also proves that
            // the wait ended.
            co_await op;
            *out = true;
        }
    };
    auto* l = obj->AddComponent<Loader>();
    l->StartTask(l->Load(&loaded));
    Frame(5);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(rt.Scenes().IsLoaded("Next"));
}

}  // namespace
