#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameDocument.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UIManager.hpp"
#include "scenes/SceneController.hpp"
#include "scenes/SceneLoading.hpp"

namespace {

using engine::Runtime;
using Tarvel::Util::SceneController::SceneController;

// Four scenes like the game's; the loading scene's bar starts at `barStart`.
class SceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Start", "SceneMain", "SceneStage"}) {
            rt.Scenes().Register(name, [name](engine::Scene&) {
                Runtime::Current().CreateObject(std::string(name) + "Object");
            });
        }
        // The callback captures the fixture and reads barStart each time the scene loads, so a
        // test can change the value between switches.
        rt.Scenes().Register("SceneLoading", [this](engine::Scene&) {
            engine::SceneObject* bar = Runtime::Current().CreateObject("Progress");
            auto* slider = bar->AddComponent<engine::Slider>();
            slider->SetValue(barStart);
            Runtime::Current().CreateObject("SceneLoading")->AddComponent<Tarvel::SceneLoading>()->_progress =
                slider;
        });
        rt.Scenes().LoadScene("Start");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    void Request(const std::string& target) {
        // The loader is looked up for each request rather than kept, because a switch replaces the
        // scene and the next one has a loader of its own.
        SceneController* loader = SceneController::Instatnce();
        ASSERT_NE(loader, nullptr);
        loader->SceneLoad(rt.Scenes().ActiveSceneName(), target);
    }
    // Game time of the first `scene_loaded` of `scene` in `mode`.
    std::optional<double> LoadedAt(const std::string& scene, const std::string& mode) const {
        for (const auto& e : trace.Events("scene_loaded")) {
            // The first match wins, so an older load of the same scene hides a newer one until the
            // trace is cleared.
            if (e["scene"] == scene && e["mode"] == mode) return e["t"].get<double>();
        }
        return std::nullopt;
    }
    // Runs frames until `scene` is loaded in `mode`, at most `limit` frames.
    bool RunUntilLoaded(const std::string& scene, const std::string& mode, int limit = 600) {
        // The trace is checked before each frame, so no frame runs if the load is already
        // recorded, and frames stop as soon as it appears.
        for (int i = 0; i < limit && !LoadedAt(scene, mode); ++i) Frames(1);
        return LoadedAt(scene, mode).has_value();
    }

    float barStart = 0.0f;
    Runtime rt;
    engine::TraceRecorder trace;
};

TEST_F(SceneControllerTest, SwitchClearsHistoryRecordsNamesAndEndsWithOnlyTheTarget) {
    Request("SceneMain");
    ASSERT_TRUE(RunUntilLoaded("SceneMain", "single"));
    // Added after the first switch, so that the second one has something to clear.
    engine::UIManager::AddToHistory({{{"Result", "SceneStage"}}, {}});
    Request("SceneStage");
    // No frame has run since the request: the history and both scene names must change inside the
    // SceneLoad call itself.
    EXPECT_EQ(engine::UIManager::HistoryCount(), 0);
    auto& doc = Tarvel::GameDocument::Instance();
    EXPECT_EQ(doc._previousSceneName, "SceneMain");
    EXPECT_EQ(doc._currentSceneName, "SceneStage");

    ASSERT_TRUE(RunUntilLoaded("SceneStage", "single"));
    ASSERT_EQ(rt.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(rt.Scenes().ActiveSceneName(), "SceneStage");
    EXPECT_EQ(rt.Find("SceneMainObject"), nullptr);
    EXPECT_EQ(rt.Find("SceneLoading"), nullptr);
    int loadingAdds = 0;
    // The comparison adds 1 for a match and 0 otherwise; two switches give 2.
    for (const auto& e : trace.Events("scene_loaded")) loadingAdds += e["scene"] == "SceneLoading";
    EXPECT_EQ(loadingAdds, 2);
    EXPECT_EQ(*LoadedAt("SceneLoading", "additive") < *LoadedAt("SceneMain", "single"), true);
}

TEST_F(SceneControllerTest, TargetWaitsForTheBarToFillOverOneSecond) {
    struct Case {
        float barStart;
        double minSeconds, maxSeconds;  // from the loading scene's activation to the target's
    };
    // A fast load still waits a full second for the bar; a bar already full lets the target in
    // as soon as its load is held at 0.9 (three frames of loading here).
    for (const Case& c :
         {Case{0.0f, 1.0, 1.0 + 2.5 / 60}, Case{0.4f, 1.0, 1.0 + 2.5 / 60}, Case{1.0f, 0.0, 5.5 / 60}}) {
        SCOPED_TRACE(c.barStart);
        // Every case targets the same scene. Without this, LoadedAt would find the previous case's
        // load and the wait would end before the new switch had run.
        trace.Clear();
        barStart = c.barStart;
        Request("SceneMain");
        ASSERT_TRUE(RunUntilLoaded("SceneMain", "single"));
        // Measured from the loading scene's arrival rather than from the request, so the frames
        // spent bringing that scene in do not count.
        const double gap = *LoadedAt("SceneMain", "single") - *LoadedAt("SceneLoading", "additive");
        EXPECT_GE(gap, c.minSeconds - 1e-6);
        // The upper bounds leave a few frames of slack: 1 + 2.5/60 is about 1.042 s, and 5.5/60
        // about 0.092 s for the full bar. A bar starting at 0.4 still takes the full second.
        EXPECT_LE(gap, c.maxSeconds);
    }
}

TEST_F(SceneControllerTest, ARequestIsAnsweredOverFramesNotAtOnce) {
    Request("SceneMain");
    EXPECT_FALSE(LoadedAt("SceneLoading", "additive"));
    EXPECT_EQ(rt.Scenes().ActiveSceneName(), "Start");
    Frames(1);
    EXPECT_FALSE(LoadedAt("SceneMain", "single"));
}

TEST_F(SceneControllerTest, EachSwitchCollectsMemoryTwice) {
    Request("SceneMain");
    ASSERT_TRUE(RunUntilLoaded("SceneMain", "single"));
    // Taken after the first switch, so only the collections of the second one are counted.
    const int before = rt.MemoryCollections();
    Request("SceneStage");
    ASSERT_TRUE(RunUntilLoaded("SceneStage", "single"));
    EXPECT_EQ(rt.MemoryCollections() - before, 2);
}

TEST_F(SceneControllerTest, RestartingThePlaySceneFromItselfGivesAFreshOne) {
    Request("SceneStage");
    ASSERT_TRUE(RunUntilLoaded("SceneStage", "single"));
    engine::SceneObject* first = rt.Find("SceneStageObject");
    ASSERT_NE(first, nullptr);
    // The raw pointer cannot tell whether its object still exists. The Ref turns false once the
    // object is destroyed, which is what the check after the switch relies on.
    engine::Ref<engine::SceneObject> firstRef = first;
    // The stage's first load must leave the trace, or the wait below would end at once.
    trace.Clear();
    Request("SceneStage");
    EXPECT_EQ(Tarvel::GameDocument::Instance()._previousSceneName, "SceneStage");
    ASSERT_TRUE(RunUntilLoaded("SceneStage", "single"));
    EXPECT_TRUE(LoadedAt("SceneLoading", "additive"));
    EXPECT_FALSE(firstRef);
    EXPECT_NE(rt.Find("SceneStageObject"), nullptr);
    EXPECT_EQ(rt.Scenes().LoadedScenes().size(), 1u);
}

TEST_F(SceneControllerTest, RequestsDuringASwitchAreIgnoredAndTheNextSceneCanSwitchAgain) {
    Request("SceneMain");
    ASSERT_TRUE(RunUntilLoaded("SceneMain", "single"));
    trace.Clear();
    // Before the loading scene is in (same frame, next frame) and while it shows.
    Request("SceneStage");
    Request("SceneStage");
    Frames(1);
    Request("SceneStage");
    Frames(30);
    Request("SceneMain");
    ASSERT_TRUE(RunUntilLoaded("SceneStage", "single"));
    EXPECT_EQ(trace.Events("scene_loaded").size(), 2u);  // one loading scene, one target
    // The ignored request for "SceneMain" must not have changed the recorded target name either.
    EXPECT_EQ(Tarvel::GameDocument::Instance()._currentSceneName, "SceneStage");
    EXPECT_EQ(rt.Scenes().LoadedScenes().size(), 1u);
    // The stage's own loader is a fresh one: its switch is not blocked.
    trace.Clear();
    Request("SceneMain");
    EXPECT_TRUE(RunUntilLoaded("SceneMain", "single"));
}

}  // namespace
