/*
 * Checks the lifetime of two kinds of single instance: a plain object owned by the runtime, and a
 * component living on a scene object. The plain kind is followed through counters in a small test
 * class. The component kind is looked up in the scene, created when absent, and refused once the
 * runtime quits. Its tests need a loaded scene before the first access, and a frame after a
 * destroy or a quit before the result is read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "core/SingletonInstance.hpp"
#include "core/SingletonMono.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
// The real scene loader: a second class of that name in this binary would break the one-definition rule.
#include "scenes/SceneController.hpp"

namespace Tarvel {

// The counters are static so they can still be read after the instance has gone with its runtime.
// They also carry over from test to test, so a test resets those it checks before making its
// runtime.
class Counted : public Singleton<Counted> {
public:
    ~Counted() { ++destroyed; }
    static inline int constructed = 0;
    static inline int destroyed = 0;
    int value = 0;

protected:
    explicit Counted(Key key) : Singleton(key) { ++constructed; }
};

}  // namespace Tarvel

namespace {

using Tarvel::Util::SceneController::SceneController;

TEST(Singleton, FirstAccessConstructsExactlyOnceEvenFromManyThreads) {
    Tarvel::Counted::constructed = 0;
    engine::Runtime rt;
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes only its own slot and the vector never
    // reallocates, so no lock is needed. Joining them all makes the slots fit to read.
    std::vector<Tarvel::Counted*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Tarvel::Counted::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Tarvel::Counted::constructed, 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(&Tarvel::Counted::Instance(), seen[0]);
}

// The instance is the runtime's: it goes with it, and the next runtime makes its own from scratch.
TEST(Singleton, EachRuntimeHasItsOwnInstanceMadeAfreshAndDestroyedWithIt) {
    Tarvel::Counted::constructed = 0;
    Tarvel::Counted::destroyed = 0;
    {
        engine::Runtime first;
        Tarvel::Counted::Instance().value = 42;
        EXPECT_EQ(Tarvel::Counted::destroyed, 0);
    }
    EXPECT_EQ(Tarvel::Counted::destroyed, 1);
    engine::Runtime second;
    // The 42 left in the first runtime's instance must not show up here.
    EXPECT_EQ(Tarvel::Counted::Instance().value, 0);
    EXPECT_EQ(Tarvel::Counted::constructed, 2);
}

class SingletonMonoTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Scenes().Register("S", [](engine::Scene&) {});
        rt.Scenes().LoadScene("S");
    }
    // Declared before the recorder, so it is built first and destroyed last.
    engine::Runtime rt;
    engine::TraceRecorder trace;
};

TEST_F(SingletonMonoTest, CreatesAnObjectNamedAfterTheFullClassNameOnce) {
    SceneController* a = SceneController::Instatnce();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Object().Name(), "Tarvel.Util.SceneController.SceneController");
    EXPECT_EQ(SceneController::Instatnce(), a);
    EXPECT_EQ(rt.FindObjectsOfType<SceneController>().size(), 1u);
}

TEST_F(SingletonMonoTest, AddsToAnExistingObjectOfThatName) {
    engine::SceneObject* holder = rt.CreateObject("Tarvel.Util.SceneController.SceneController");
    SceneController* a = SceneController::Instatnce();
    EXPECT_EQ(&a->Object(), holder);
}

TEST_F(SingletonMonoTest, TwoInTheScenesLogTheDuplicateOnceAndTheFirstServes) {
    // A derived type, so the lookup has to find components through their base class.
    struct Make : SceneController {};
    SceneController* first = rt.CreateObject("One")->AddComponent<Make>();
    rt.CreateObject("Two")->AddComponent<Make>();
    EXPECT_EQ(SceneController::Instatnce(), first);
    // The second access repeats the lookup with both objects still there, yet the log below must
    // hold a single entry.
    EXPECT_EQ(SceneController::Instatnce(), first);
    auto logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["level"], "error");
    EXPECT_EQ(logs[0]["message"], "There is more than one SceneController in the scene.");
}

TEST_F(SingletonMonoTest, DestroyedInstanceIsSearchedForAgain) {
    SceneController* a = SceneController::Instatnce();
    rt.Destroy(&a->Object());
    // Gives the destroy a frame to take effect before the next lookup.
    rt.RunFrame(engine::Runtime::kFixedDelta);
    SceneController* b = SceneController::Instatnce();
    ASSERT_NE(b, nullptr);
    // Checks that the new instance is alive rather than that it differs from the old pointer,
    // since a new object may reuse the old address.
    EXPECT_TRUE(engine::Ref<SceneController>(b));
}

TEST_F(SingletonMonoTest, ReturnsNullAndCreatesNothingOnceQuitting) {
    SceneController::Instatnce();
    rt.Quit();
    rt.RunFrame(engine::Runtime::kFixedDelta);
    // Counted after the quit, so any object made by the access below would show as a difference.
    const int objects = rt.ObjectCount();
    EXPECT_EQ(SceneController::Instatnce(), nullptr);
    EXPECT_EQ(rt.ObjectCount(), objects);
}

// A process that runs the engine again after a quit (every test here does) must get a live instance.
TEST(SingletonMonoRuns, AQuitEndsOnlyItsOwnRun) {
    {
        // The braces end this runtime before the second is made, so its quit must not outlast it.
        engine::Runtime first;
        first.Scenes().Register("S", [](engine::Scene&) {});
        first.Scenes().LoadScene("S");
        ASSERT_NE(SceneController::Instatnce(), nullptr);
        first.Quit();
        first.RunFrame(engine::Runtime::kFixedDelta);
        ASSERT_EQ(SceneController::Instatnce(), nullptr);
    }
    engine::Runtime second;
    second.Scenes().Register("S", [](engine::Scene&) {});
    second.Scenes().LoadScene("S");
    EXPECT_NE(SceneController::Instatnce(), nullptr);
}

}  // namespace
