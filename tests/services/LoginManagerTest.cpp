// The game-services set-up. LoginManager is the runtime's and IsCompleteLogin turns true only once
// in it, so each test's runtime sees its first Init.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "services/LoginManager.hpp"

using namespace engine;
using Tarvel::LoginManager;

namespace {

// Records a failed check without ending the function, so one run reports every broken expectation.
// ADD_FAILURE marks the test as failed by itself; the count only feeds the return value.
struct Checks {
    int failures = 0;
    void operator()(bool ok, const char* what) {
        if (ok) return;
        ++failures;
        ADD_FAILURE() << what;
    }
};

// The first Init of a runtime, on a device with no network.
int FirstInitOffline() {
    Checks check;
    Runtime rt;
    TraceRecorder trace;
    // Must come before Init, so that the whole set-up runs without a network.
    rt.SetNetworkReachable(false);

    LoginManager& login = LoginManager::Instance();
    check(!login.IsCompleteLogin.Value(), "IsCompleteLogin starts false");
    std::vector<bool> seen;
    bool seenInsideInit = false;
    bool insideInit = false;
    // The lambda writes to locals by reference. They are declared before sub, so they outlive it
    // when the function returns.
    auto sub = login.IsCompleteLogin.SubscribeChanges([&](const bool& v) {
        seen.push_back(v);
        // Copies the flag at the moment of delivery. A change delivered from a later frame would
        // find insideInit false again and fail the check below.
        seenInsideInit = insideInit;
    });
    insideInit = true;
    login.Init();
    insideInit = false;

    // Comparing the whole vector catches a missing change, a repeated one and an initial false in
    // a single check.
    check(seen == std::vector<bool>{true}, "a subscriber skipping the current value gets exactly one true");
    check(seenInsideInit, "the subscriber runs inside Init");
    check(login.IsCompleteLogin.Value(), "IsCompleteLogin is true after Init");

    GameServicesPlatform& client = GameServicesPlatform::Instance();
    // Compares addresses: the active platform has to be this very instance, because its
    // configuration and dialog are what the checks below examine.
    check(Social::ActivePlatform() == &client, "the client serves the social interface");
    check(client.Initialized(), "the client instance is initialised");
    check(GameServicesPlatform::Instance().DebugLogEnabled, "debug logging is on");
    const auto& config = client.Configuration();
    const std::vector<std::string> scopes = {"profile", "email", "https://www.googleapis.com/auth/games",
                                             "https://www.googleapis.com/auth/plus.login"};
    // Vector equality also compares order and length, so an extra or reordered scope fails.
    check(config.Scopes() == scopes, "the four scopes, in order");
    check(config.ServerAuthCodeRequested() && !config.ForceRefresh(),
          "a server code without forcing a new refresh token");
    check(config.IdTokenRequested(), "an identity token");
    check(config.EmailRequested(), "the e-mail address");
    check(config.SavedGamesEnabled(), "saved games");

    // No sign-in is attempted: no dialog, nobody signed in, nothing traced.
    for (int i = 0; i < 5; ++i) rt.RunFrame(Runtime::kFixedDelta);
    // Looked at only after five frames, so a sign-in put off to a later frame would show up as
    // well.
    check(!client.Dialog().Showing(), "no sign-in dialog");
    check(!Social::LocalUser().Authenticated(), "nobody is signed in");
    check(trace.Count("social") == 0, "no social request");
    int completeLines = 0;
    // Each matching line adds 1, since the bool converts to an int. Lines for other values, or for
    // a change to false, add 0.
    for (const auto& l : trace.Events("value"))
        completeLines += l["name"] == "IsCompleteLogin" && l["value"] == true;
    check(completeLines == 1, "one traced change of IsCompleteLogin");

    // The set-up stays complete; a sign-in asked for later goes to this client.
    rt.SetNetworkReachable(true);
    // Shows that the absent dialog above was not due to a client unable to open one: with the
    // network back, an explicit request brings it up at once, with no frame run in between.
    Social::LocalUser().Authenticate(nullptr);
    check(client.Dialog().Showing(), "a later sign-in opens the client's dialog");
    // The size is still 1, so neither the frames nor the sign-in request produced a second change.
    check(seen.size() == 1 && login.IsCompleteLogin.Value(), "IsCompleteLogin stays true");

    return check.failures == 0 ? 0 : 1;
}

TEST(LoginManagerTest, TheFirstInitCompletesAtOnceWithoutNetworkOrSignIn) {
    EXPECT_EQ(FirstInitOffline(), 0);
}

}  // namespace
