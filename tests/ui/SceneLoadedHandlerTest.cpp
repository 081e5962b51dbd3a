// What every scene load sets off: panels initialised, the stage count reset, the banner and the
// tutorial shown, touch input back on.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "core/GameDocument.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/UIManager.hpp"
#include "services/RewardAds.hpp"
#include "ui/SceneLoadedHandler.hpp"
#include "ui/UIBase.hpp"

using engine::Runtime;

namespace {

// Counts failed checks and prints each one instead of stopping, so a single run of the long load
// sequence reports every mismatch. The count decides what SceneLoads returns.
struct Checks {
    int failures = 0;
    void operator()(bool ok, const std::string& what) {
        if (ok) return;
        ++failures;
        std::cerr << "check failed: " << what << '\n';
    }
};

// A panel that counts its initialisations.
class ProbeUI : public Tarvel::UIBase {
public:
    void Init() override {
        UIBase::Init();
        ++inits;
    }
    // Shared by all panels, because the panel objects belong to scenes that are replaced along the
    // way while the total has to run on. It outlives the Runtime too, so SceneLoads sets it to 0
    // before the first load.
    static inline int inits = 0;
};

// "MasterCanvas" with three panels: one on an active child, one whose object is inactive, and one
// nested below an inactive parent.
void BuildCanvas(engine::Scene& scene) {
    Runtime& rt = Runtime::Current();
    engine::SceneObject* master = rt.CreateObject("MasterCanvas", &scene);
    auto child = [&](const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject* o = rt.CreateObject(name, &scene);
        o->GetTransform().SetParent(&parent->GetTransform(), false);
        return o;
    };
    child("Shown", master)->AddComponent<ProbeUI>();
    engine::SceneObject* hidden = child("Hidden", master);
    hidden->AddComponent<ProbeUI>();
    hidden->SetActive(false);
    engine::SceneObject* folder = child("Folder", master);
    // Nested is never switched off itself, only its parent is. A search that looks just at a
    // panel's own object and one that also looks at its parents would differ here.
    child("Nested", folder)->AddComponent<ProbeUI>();
    folder->SetActive(false);
}

// The trace is never cleared during the sequence, so the result is the total since the start. A
// count of 1 after the third menu load therefore means that this load added nothing.
int CountAd(const engine::TraceRecorder& trace, const std::string& what) {
    int n = 0;
    for (const auto& l : trace.Events("ad")) n += l["kind"] == "banner" && l["what"] == what;
    return n;
}

int CountTutorial(const engine::TraceRecorder& trace) {
    int n = 0;
    for (const auto& l : trace.Events("panel_show"))
        n += l["name"] == "Tutorial" && l["category"] == "SceneStage";
    return n;
}

// Runs the whole sequence in one Runtime and returns 0 when every check held. The steps build on
// each other: panel inits, banners and tutorials are running totals, and the ads controller made
// halfway stays for the loads after it, so a step moved or added shifts the numbers further down.
int SceneLoads() {
    Checks check;
    Runtime rt;
    engine::TraceRecorder trace;
    Tarvel::GameDocument& doc = Tarvel::GameDocument::Instance();
    Tarvel::SceneLoadedHandler::Instance().HookSceneLoads();
    ProbeUI::inits = 0;

    for (const char* name : {"SceneLoading", "SceneMain", "SceneStage"})
        rt.Scenes().Register(name, BuildCanvas);
    rt.Scenes().Register("Bare", [](engine::Scene&) {});
    rt.Scenes().Register("AdsHome", [](engine::Scene&) { Tarvel::RewardAds::CreateObject(); });
    auto load = [&](const char* name, engine::LoadMode mode) {
        rt.Scenes().LoadScene(name, mode);
        rt.RunFrame(Runtime::kFixedDelta);
    };

    load("Bare", engine::LoadMode::Single);
    // Set to something other than 0, so that a wrong reset shows as a change.
    doc.StageCount = 12;
    load("SceneLoading", engine::LoadMode::Additive);
    check(ProbeUI::inits == 0, "an additive load initialises no panel");
    check(doc.StageCount.Value() == 12, "an additive load leaves the stage count");

    // No ads controller yet: the count is reset, no banner is asked for, and the lookup waits.
    load("SceneMain", engine::LoadMode::Single);
    check(ProbeUI::inits == 3, "every panel under MasterCanvas is initialised, inactive ones included (" +
                                   std::to_string(ProbeUI::inits) + ")");
    check(doc.StageCount.Value() == 0, "the main menu resets the stage count");
    check(CountAd(trace, "show") == 0, "no banner without an ads controller");

    load("AdsHome", engine::LoadMode::Single);
    check(Tarvel::RewardAds::Find() != nullptr, "the ads controller is kept across loads");
    doc.StageCount = 12;
    load("SceneMain", engine::LoadMode::Single);
    check(doc.StageCount.Value() == 0, "the second menu load resets the stage count too");
    check(CountAd(trace, "show") == 1, "the first menu load with a controller shows the banner");
    load("SceneMain", engine::LoadMode::Single);
    check(CountAd(trace, "show") == 1, "a later menu load asks for no second banner");
    // Three menu loads with three panels each give 3 * 3 = 9; AdsHome has no canvas and adds
    // nothing.
    check(ProbeUI::inits == 9, "each single load initialises its panels once");

    engine::TouchGestures touch;
    rt.AddSystem(&touch);
    for (int i = 0; i < 2; ++i) {
        // The run before ended with touch input off (the release of the ball that was lost).
        touch.SetEnabled(false);
        load("SceneStage", engine::LoadMode::Single);
        check(touch.Enabled(), "a play-scene load switches touch input back on");
    }
    check(CountTutorial(trace) == 2, "every play-scene load shows the tutorial");
    doc.StageCount = 5;
    load("Bare", engine::LoadMode::Single);
    // The two play-scene loads brought the total to 9 + 2 * 3 = 15, and Bare must leave it there.
    check(ProbeUI::inits == 15, "a scene without MasterCanvas initialises nothing");
    check(doc.StageCount.Value() == 5 && CountTutorial(trace) == 2, "other scene names do nothing more");

    rt.Scenes().UnloadAll();
    // touch is a local declared after rt and so is destroyed before it; it is taken out of the
    // runtime while both still exist.
    rt.RemoveSystem(&touch);
    return check.failures == 0 ? 0 : 1;
}

TEST(SceneLoadedHandlerTest, PanelsStageCountBannerAndTutorialAtEachKindOfLoad) {
    EXPECT_EQ(SceneLoads(), 0);
}

}  // namespace
