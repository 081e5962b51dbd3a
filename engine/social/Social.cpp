/*
 * Forwards sign-in, score reports and the leaderboard screen to the active platform, which is kept
 * per runtime. Callbacks are wrapped on the way so that each result is traced before the caller
 * hears it. With no platform, requests that take a callback fail through the main-thread queue
 * instead of inside the call, so callers see the same timing either way.
 */
#include "engine/social/Social.hpp"

#include "engine/automation/Trace.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"

namespace engine {

namespace {
// The current runtime's platform and user.
struct State {
    ISocialPlatform* platform = nullptr;
    engine::LocalUser user;
};
State& Get() {
    return Services::Get<State>();
}
}  // namespace

void Social::SetActivePlatform(ISocialPlatform* platform) {
    Get().platform = platform;
}

ISocialPlatform* Social::ActivePlatform() {
    return HasRuntime() ? Get().platform : nullptr;
}

engine::LocalUser& Social::LocalUser() {
    return Get().user;
}

std::function<void(bool)> Social::Traced(const char* what, std::function<void(bool)> done) {
    // Only the pointer `what` is captured, so it must outlive the callback; the callers here pass
    // string literals.
    return [what, done = std::move(done)](bool ok) {
        Trace::Emit("social", {{"what", what}, {"ok", ok}});
        if (done) done(ok);
    };
}

void Social::FailLater(const char* what, std::function<void(bool)> done) {
    // ActivePlatform gives null both without a platform and without a runtime, so the two cases
    // part here.
    if (!HasRuntime()) {
        Log::Warn(std::string("social: no runtime to report a failed ") + what + " to");
        return;
    }
    Application::Post([fn = Traced(what, std::move(done))] { fn(false); });
}

void Social::ReportScore(std::int64_t score, const std::string& boardId, std::function<void(bool ok)> done) {
    ISocialPlatform* platform = ActivePlatform();
    if (!platform) return FailLater("report", std::move(done));
    platform->ReportScore(score, boardId, Traced("report", std::move(done)));
}

void Social::ShowLeaderboardUI() {
    ISocialPlatform* platform = ActivePlatform();
    // Without a platform this is false, and the failed attempt is still traced.
    const bool shown = platform && platform->ShowLeaderboardUI();
    Trace::Emit("social", {{"what", "leaderboard"}, {"ok", shown}});
}

bool LocalUser::Authenticated() const {
    return Social::ActivePlatform() && Social::ActivePlatform()->Authenticated();
}

std::string LocalUser::UserName() const {
    return Social::ActivePlatform() ? Social::ActivePlatform()->UserName() : std::string();
}

void LocalUser::Authenticate(std::function<void(bool ok)> done) {
    ISocialPlatform* platform = Social::ActivePlatform();
    if (!platform) return Social::FailLater("authenticate", std::move(done));
    platform->Authenticate(Social::Traced("authenticate", std::move(done)));
}

}  // namespace engine
