#pragma once
// Panels as a player meets them: a runtime with input, the UI system and touch gestures, and a silent
// audio manager; the game's document, settings, ad network and the rest are that runtime's, so each
// test starts from their start values. Panels are built by the game's own content builders inside
// a loaded scene and initialised by the game's scene-load handler, as in the game; fingers go
// through the UI's pointer path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../engine/ui/UiFixture.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/PanelElement.hpp"
#include "services/RewardAds.hpp"
#include "ui/SceneLoadedHandler.hpp"
#include "ui/UIBase.hpp"

namespace paneltest {

class PanelFixture : public uitest::UiFixture {
protected:
    PanelFixture() {
        Tarvel::SceneLoadedHandler::Instance().HookSceneLoads();
        engine::AudioManager::Create(false);
        rt.Scenes().Register("SceneLoading", [](engine::Scene&) {});
    }

    using Builder = std::function<void(engine::Transform& masterCanvas)>;

    // Loads scene `name` (single) holding a "MasterCanvas" filled by `build`; the scene-load handler
    // initialises its panels. `extra` adds other scene objects first (the ads controller, say).
    engine::SceneObject* LoadScene(const std::string& name, const Builder& build,
                                   const std::function<void()>& extra = {}) {
        rt.Scenes().Replace(name, [build, extra](engine::Scene& scene) {
            if (extra) extra();
            engine::SceneObject* master = content::panels::BuildMasterCanvas(scene);
            build(master->GetTransform());
        });
        rt.Scenes().LoadScene(name);
        engine::SceneObject* master = rt.Find("MasterCanvas");
        EXPECT_NE(master, nullptr);
        Frames();
        return master;
    }

    template <class T>
    T* PanelOf(const std::string& objectName) {
        engine::SceneObject* o = rt.Find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // A finger pressing and lifting on the centre of the UI object `name`; false when it is not on screen.
    bool TapOn(const std::string& name) {
        engine::SceneObject* o = rt.Find(name);
        engine::Vec2 centre;
        if (!o || !engine::UISystem::ScreenCentreOf(*o, &centre)) return false;
        Tap(centre);
        return true;
    }

    // A panel request that animates, run until it has finished.
    void ShowPanel(const std::string& name, const std::string& category) {
        engine::UIManager::Show(name, category, false, false);
        RunFor(engine::PanelElement::kAnimationSeconds + 2 * engine::Runtime::kFixedDelta);
    }

    void RunFor(double seconds) {
        const double end = rt.Time() + seconds;
        while (rt.Time() + 1e-9 < end) Frames();
    }

    // The texts a label object was given, in order, from the trace.
    std::vector<std::string> TextsOf(const std::string& object) const {
        std::vector<std::string> out;
        for (const auto& e : trace.Events("text")) {
            if (e["object"] == object) out.push_back(e["text"]);
        }
        return out;
    }
    // "event:name" for each panel request and finished show, in order.
    std::vector<std::string> PanelTrace() const {
        std::vector<std::string> out;
        for (const auto& e : trace.Lines()) {
            const std::string ev = e["event"];
            if (ev == "panel_show" || ev == "panel_hide" || ev == "panel_shown") {
                out.push_back(ev + ":" + e["name"].get<std::string>());
            }
        }
        return out;
    }
    std::vector<std::string> AdTrace(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : trace.Events("ad")) {
            if (e["kind"] == kind) out.push_back(e["what"]);
        }
        return out;
    }
    // Game time of the first trace line matching, or -1.
    double TimeOf(const std::string& event, const std::string& key, const std::string& value) const {
        for (const auto& e : trace.Events(event)) {
            if (e.contains(key) && e[key] == value) return e["t"].get<double>();
        }
        return -1.0;
    }

    // The play scene's load turns it on; the runtime's, so it outlasts the scenes.
    engine::TouchGestures& touch = rt.Adopt(std::make_unique<engine::TouchGestures>());
    Tarvel::GameDocument& doc = Tarvel::GameDocument::Instance();
    Tarvel::DataManager::User& user = *Tarvel::DataManager::Instance().USER;
};

}  // namespace paneltest
