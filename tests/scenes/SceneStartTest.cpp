#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIManager.hpp"
#include "scenes/SceneStart.hpp"
#include "services/LoginManager.hpp"

namespace {

using engine::Runtime;
using Tarvel::ESceneStart;

constexpr double kFrame = Runtime::kFixedDelta;

// The start scene with its controller and caption. "SceneLoading" is an empty scene here, so the
// start scene stays loaded after its switch request and the caption can be watched for long.
class SceneStartTest : public ::testing::Test {
protected:
    SceneStartTest() {
        // The game's single instances and the engine's services are this runtime's: fresh.
        rt.Scenes().Register("Start", [this](engine::Scene&) {
            engine::SceneObject* caption = Runtime::Current().CreateObject("LoadingText");
            label = caption->AddComponent<engine::Text>();
            label->SetText("Warming up");
            controller = Runtime::Current().CreateObject("SceneStart")->AddComponent<Tarvel::SceneStart>();
            controller->_loadingTxt = label;
        });
        rt.Scenes().Register("SceneLoading", [](engine::Scene&) {});
        rt.Scenes().Register("Elsewhere", [](engine::Scene&) {});
    }

    // Loads the start scene and runs the frame in which its controller starts; returns that time.
    double Launch() {
        rt.Scenes().LoadScene("Start");
        rt.RunFrame(kFrame);
        return rt.Time();
    }
    void RunFor(double seconds) {
        const double end = rt.Time() + seconds;
        while (rt.Time() + 1e-9 < end) rt.RunFrame(kFrame);
    }
    // Game time of the first frame after which the game document names `scene` as the target.
    std::optional<double> RunUntilRequested(const std::string& scene, double limit) {
        const double end = rt.Time() + limit;
        while (rt.Time() < end) {
            if (Tarvel::GameDocument::Instance()._currentSceneName == scene) return rt.Time();
            rt.RunFrame(kFrame);
        }
        return std::nullopt;
    }

    Runtime rt;
    engine::TraceRecorder trace;
    engine::Text* label = nullptr;
    Tarvel::SceneStart* controller = nullptr;
};

TEST_F(SceneStartTest, LoadsTheStoredScoreAtOnceAndAsksForTheMenuHalfASecondLater) {
    struct Case {
        const char* what;
        std::optional<long long> stored;
        long long expected;
    };
    for (const Case& c : {Case{"first launch", std::nullopt, 0}, Case{"stored 42", 42, 42},
                          Case{"stored beyond 32 bits", 5'000'000'000LL, 5'000'000'000LL}}) {
        SCOPED_TRACE(c.what);
        // The player data writes every change to the settings, so reset it before they open.
        Tarvel::DataManager::Instance().USER->score = -1;
        engine::Settings::OpenInMemory();
        if (c.stored) engine::Settings::Current().SetInt64("score", *c.stored);
        Tarvel::LoginManager::Instance().IsCompleteLogin = false;
        Tarvel::GameDocument::Instance()._currentSceneName.clear();

        const double started = Launch();
        EXPECT_TRUE(Tarvel::LoginManager::Instance().IsCompleteLogin.Value());
        EXPECT_EQ(controller->Completed(), ESceneStart::All);
        // The score is in before the switch is asked for.
        EXPECT_EQ(Tarvel::DataManager::Instance().USER->score.Value(), c.expected);
        EXPECT_EQ(Tarvel::GameDocument::Instance()._currentSceneName, "");

        const auto requested = RunUntilRequested("SceneMain", 2.0);
        ASSERT_TRUE(requested);
        EXPECT_GE(*requested - started, 0.5 - 1e-6);
        EXPECT_LE(*requested - started, 0.5 + 1.5 * kFrame);
        EXPECT_EQ(Tarvel::GameDocument::Instance()._previousSceneName, "Start");
        rt.Scenes().LoadScene("Elsewhere");
        rt.RunFrame(kFrame);
    }
}

TEST_F(SceneStartTest, TheSwitchGoesThroughTheLoadingSceneOnce) {
    Launch();
    RunFor(3.0);
    int loadingAdds = 0;
    for (const auto& e : trace.Events("scene_loaded")) {
        if (e["scene"] == "SceneLoading") {
            ++loadingAdds;
            EXPECT_EQ(e["mode"], "additive");
        }
    }
    EXPECT_EQ(loadingAdds, 1);
    EXPECT_TRUE(rt.Scenes().IsLoaded("Start"));
}

TEST_F(SceneStartTest, CaptionKeepsItsTextForASecondThenCyclesTheDotsEverySecond) {
    const double started = Launch();
    RunFor(4.5);
    std::vector<std::string> texts;
    std::vector<double> times;
    for (const auto& e : trace.Events("text")) {
        if (e["object"] != "LoadingText" || e["t"].get<double>() < started) continue;
        texts.push_back(e["text"]);
        times.push_back(e["t"].get<double>());
    }
    const std::vector<std::string> expected = {"Loading.", "Loading..", "Loading...", "Loading."};
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(i);
        const double since = times[i] - started;
        // Each step waits at least a second; the frame grid may add a frame per step.
        EXPECT_GE(since, (i + 1) * 1.0 - 1e-6);
        EXPECT_LE(since, (i + 1) * (1.0 + kFrame) + 1e-6);
    }
    EXPECT_EQ(label->GetText(), "Loading.");
}

TEST_F(SceneStartTest, AfterTheStartSceneHasGoneALaterLoginChangeReachesNothing) {
    Launch();
    rt.Scenes().LoadScene("Elsewhere");
    rt.RunFrame(kFrame);
    ASSERT_FALSE(rt.Scenes().IsLoaded("Start"));
    Tarvel::GameDocument::Instance()._currentSceneName.clear();
    Tarvel::LoginManager::Instance().IsCompleteLogin = false;
    Tarvel::LoginManager::Instance().IsCompleteLogin = true;
    RunFor(1.0);
    EXPECT_EQ(Tarvel::GameDocument::Instance()._currentSceneName, "");
}

}  // namespace
