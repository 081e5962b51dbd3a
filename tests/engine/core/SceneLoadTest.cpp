/*
 * Runs scene loads on a live Runtime, one fixed step at a time, and checks their progress, the
 * moment of activation, what is destroyed and what is traced. The fixture registers three scenes
 * that each build one root object with a Marker, loads "Start" and clears the trace, so a test
 * begins with one scene and an empty record. An asynchronous load of a known scene moves forward
 * as frames run, so the tests call Frame between asking for a load and checking it.
 */
#include <gtest/gtest.h>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

class Marker : public Component {
public:
    // Static, so the count can still be read after the components are gone. It is shared by the
    // whole test run.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous test's runtime took its own Markers with it, so the count has to start
        // again here.
        Marker::destroyed = 0;
        for (const char* name : {"Start", "Loading", "Main"}) {
            // The pointer is captured by value, and it points at a string literal, so it stays
            // valid after the loop ends.
            rt.Scenes().Register(name, [name](Scene&) {
                Runtime::Current().CreateObject(std::string(name) + "Root")->AddComponent<Marker>();
            });
        }
        rt.Scenes().LoadScene("Start");
        // Drops what loading "Start" recorded, so that index 0 in a test's events is the test's
        // own first load.
        trace.Clear();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
    TraceRecorder trace;
};

TEST_F(SceneLoadTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    auto op = rt.Scenes().LoadSceneAsync("Main", LoadMode::Single);
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    // Four frames finish an unheld load in the tests below, so after ten the 0.9 shows a load that
    // is held, not a slow one.
    Frame(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(rt.Scenes().ActiveSceneName(), "Start");
    op->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(rt.Scenes().ActiveSceneName(), "Main");
}

TEST_F(SceneLoadTest, ProgressAdvancesOverFramesNotAtOnce) {
    auto op = rt.Scenes().LoadSceneAsync("Main", LoadMode::Single);
    std::vector<float> seen;
    for (int i = 0; i < 5 && !op->IsDone(); ++i) {
        Frame();
        seen.push_back(op->Progress());
    }
    // Without this lower bound a load that finished in one frame could leave too little to show
    // gradual progress.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_LT(seen[0], 0.9f);
    EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneLoadTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneObject* kept = rt.CreateObject("Kept");
    kept->AddComponent<Marker>();
    rt.DontDestroyOnLoad(kept);
    // A Ref tests false once its object is destroyed, so both objects can be checked after the
    // load without touching a dead pointer.
    Ref<SceneObject> keptRef(kept);
    Ref<SceneObject> startRoot(rt.Find("StartRoot"));

    auto add = rt.Scenes().LoadSceneAsync("Loading", LoadMode::Additive);
    Frame(4);
    ASSERT_TRUE(add->IsDone());
    EXPECT_EQ(rt.Scenes().LoadedScenes().size(), 2u);
    EXPECT_EQ(rt.Scenes().ActiveSceneName(), "Start") << "an additive load leaves the active scene";

    auto single = rt.Scenes().LoadSceneAsync("Main", LoadMode::Single);
    Frame(4);
    ASSERT_TRUE(single->IsDone());
    EXPECT_EQ(rt.Scenes().LoadedScenes().size(), 1u);
    EXPECT_FALSE(startRoot);
    EXPECT_EQ(rt.Find("LoadingRoot"), nullptr);
    EXPECT_TRUE(keptRef);
    // The two are the Markers of StartRoot and LoadingRoot; those of Kept and MainRoot are still
    // alive.
    EXPECT_EQ(Marker::destroyed, 2);

    auto loaded = trace.Events("scene_loaded");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]["scene"], "Loading");
    EXPECT_EQ(loaded[0]["mode"], "additive");
    EXPECT_EQ(loaded[1]["scene"], "Main");
    EXPECT_EQ(loaded[1]["mode"], "single");
    EXPECT_EQ(trace.Count("scene_unloaded"), 2);
}

TEST_F(SceneLoadTest, LoadedHandlersGetSceneAndModeAndCanBeRemoved) {
    std::vector<std::pair<std::string, LoadMode>> seen;
    int id = rt.Scenes().AddSceneLoaded([&](Scene& s, LoadMode m) { seen.emplace_back(s.Name(), m); });
    rt.Scenes().LoadSceneAsync("Loading", LoadMode::Additive);
    Frame(4);
    // Removed between the two loads, so a handler that stayed on would make the count 2.
    rt.Scenes().RemoveSceneLoaded(id);
    rt.Scenes().LoadSceneAsync("Main", LoadMode::Single);
    Frame(4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "Loading");
    EXPECT_EQ(seen[0].second, LoadMode::Additive);
}

TEST_F(SceneLoadTest, UnknownSceneReportsDoneAndLoadsNothing) {
    auto op = rt.Scenes().LoadSceneAsync("Nowhere", LoadMode::Single);
    // Removed between the two loads, so a handler that stayed on would make the count 2.
    EXPECT_TRUE(op->IsDone());
    Frame(4);
    EXPECT_EQ(rt.Scenes().ActiveSceneName(), "Start");
    EXPECT_EQ(trace.Events("log").at(0)["level"], "error");
}

}  // namespace
