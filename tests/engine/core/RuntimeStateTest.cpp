// What a runtime's systems and services hold goes with it: a runtime made after another in the
// same process finds every service at its start values, whatever the first one left.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/core/Check.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Screen.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/UIManager.hpp"

namespace {

using namespace engine;

// One piece of state: `leave` changes it, `read` says what it is.
struct Row {
    // Names the row in the trace of a failed comparison.
    const char* what;
    // Both functions look up the current runtime's services when called, not when the row is
    // built, so the same row works in one runtime after another.
    std::function<void()> leave;
    std::function<std::string()> read;
};

// How many times one check site reports: once in a runtime, then never again in it.
std::string CheckReports() {
    // With fatal checks on, the failure below would end the process instead of being printed.
    // Fatal is switched back on before returning, so rows read after this one find it on.
    check::SetFatal(false);
    testing::internal::CaptureStderr();
    // Leaving and reading both come through this one line and so share one check site. A second
    // copy of the macro would be another site with a report of its own.
    ENGINE_CHECK(false, "a check made to fail");
    const std::string said = testing::internal::GetCapturedStderr();
    check::SetFatal(true);
    return said.find("a check made to fail") == std::string::npos ? "silent" : "reported";
}

// Reading takes a number as well, so asking twice gives two answers. Results can be compared
// between runtimes only because the same rows run in the same order in each.
std::string NewColliderNumber() {
    SceneObject* o = Runtime::Current().CreateObject("Box");
    return std::to_string(o->AddComponent<BoxCollider2D>()->CreationOrder());
}

// A new object's place in the runtime's sequence of transform stamps.
std::string NewTransformStamp() {
    return std::to_string(Runtime::Current().CreateObject("Stamped")->GetTransform().WorldStamp());
}

std::vector<Row> Rows() {
    return {
        {"a stored setting", [] { Settings::Current().SetInt("left", 5); },
         [] { return std::to_string(Settings::Current().GetInt("left", -1)); }},
        {"the screen size", [] { Screen::SetSize(123, 456); },
         [] { return std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()); }},
        {"a back-button handler", [] { UIManager::AddBackButtonHandler([] {}); },
         [] { return std::to_string(UIManager::BackButtonHandlerCount()); }},
        {"the ad network's fill", [] { AdNetwork::SetFill(false); },
         [] { return std::string(AdNetwork::Fill() ? "fills" : "no fill"); }},
        {"a pending ad request",
         [] { AdNetwork::Request(AdKind::Banner, "unit", [](bool, const std::string&) {}); },
         [] { return std::to_string(AdNetwork::PendingCount()); }},
        {"the mobile-ads set-up", [] { MobileAds::Initialize("app"); },
         [] { return std::string(MobileAds::Initialized() ? "initialised" : "not"); }},
        {"the rewarded video's load", [] { RewardBasedVideoAd::Instance().LoadAd(AdRequest{}, "unit"); },
         [] { return std::to_string(AdNetwork::PendingCount()); }},
        {"the audio manager",
         [] {
             AudioManager::Create(false);
             // Needs the manager created on the line before; until then there is no instance to
             // mute.
             AudioManager::Instance()->MuteEverything();
         },
         [] {
             // Null is an expected answer here and reads as "none", so it is tested before the
             // mute state is asked.
             AudioManager* audio = AudioManager::Instance();
             return std::string(!audio ? "none" : audio->IsMuted() ? "muted" : "playing");
         }},
        {"the social platform", [] { Social::SetActivePlatform(&GameServicesPlatform::Instance()); },
         [] { return std::string(Social::ActivePlatform() ? "a platform" : "none"); }},
        {"the game services' debug log", [] { GameServicesPlatform::Instance().DebugLogEnabled = true; },
         [] { return std::string(GameServicesPlatform::Instance().DebugLogEnabled ? "on" : "off"); }},
        {"a check site's report", [] { CheckReports(); }, CheckReports},
        {"the colliders' numbering", [] { NewColliderNumber(); }, NewColliderNumber},
        {"the transforms' stamps",
         [] {
             // Creating and moving an object uses up stamps, so the object made by the reading
             // lands further along the sequence.
             Transform& t = Runtime::Current().CreateObject("Moved")->GetTransform();
             for (int i = 0; i < 3; ++i) t.SetLocalPosition({float(i), 0, 0});
         },
         NewTransformStamp},
        {"the fonts", [] { Fonts::Init(nullptr); },
         [] { return std::string(Fonts::Ready() ? "open" : "closed"); }},
        // Each runtime's fonts start the font library and end it as they go.
        {"the font library's start count", [] { Fonts::Init(nullptr); },
         [] { return std::to_string(TTF_WasInit()); }},
        {"whether checks abort", [] { check::SetFatal(false); },
         [] { return std::string(check::Fatal() ? "abort" : "report"); }},
        {"the count of tag changes", [] { Runtime::Current().CreateObject("Tagged")->SetTag("Player"); },
         [] { return std::to_string(SceneObject::TagChanges()); }},
    };
}

// Every row's reading in a runtime of its own, after `each` ran for that row.
std::vector<std::string> InARuntime(const std::function<void(const Row&)>& each) {
    // Local on purpose: the runtime and what it holds end when this function returns, before the
    // next call builds another. The readings leave as plain strings and refer to nothing in it.
    Runtime rt;
    // Ownership passes to the runtime, so the physics world ends with it.
    rt.Adopt(std::make_unique<PhysicsWorld>());
    rt.Scenes().Register("S", [](Scene&) {});
    rt.Scenes().LoadScene("S");
    std::vector<std::string> seen;
    for (const Row& row : Rows()) {
        // Change and reading of one row come together, before the next row has its turn. All rows
        // share this runtime, so a row may also see what earlier rows did.
        each(row);
        seen.push_back(row.read());
    }
    return seen;
}

TEST(RuntimeState, ARuntimeMadeAfterAnotherSeesNothingItLeft) {
    // The readings a new runtime gives when nothing is left behind. This pass already uses up the
    // check site's report and some collider numbers and stamps, so even it leaves something that
    // must not reach the later passes.
    const std::vector<std::string> fresh = InARuntime([](const Row&) {});
    const std::vector<std::string> left = InARuntime([](const Row& row) { row.leave(); });
    // For the stored setting the three passes read "-1", "5" and "-1": the default, the value left
    // behind, and the default again. A service that kept its value in the process would read "5"
    // here.
    const std::vector<std::string> next = InARuntime([](const Row&) {});
    // Built while no runtime exists, which works because just the names are used and none of the
    // functions is called. Its order matches the readings, so index i means the same row in all
    // four lists.
    const std::vector<Row> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_NE(left[i], fresh[i]) << "leaving it changed nothing, so the row shows nothing";
        EXPECT_EQ(next[i], fresh[i]);
    }
}

}  // namespace
