/*
 * Routes social calls to the one registered platform and traces their results. Requests with a
 * callback are wrapped by Traced before they reach the platform; with none registered, FailLater
 * posts the failure instead. The leaderboard request has its answer at once, so it is traced
 * directly.
 */
#include "engine/social/Social.hpp"

#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
ISocialPlatform* g_platform = nullptr;
}  // namespace

void Social::SetActivePlatform(ISocialPlatform* platform) {
    g_platform = platform;
}

ISocialPlatform* Social::ActivePlatform() {
    return g_platform;
}

engine::LocalUser& Social::LocalUser() {
    static engine::LocalUser user;
    return user;
}

std::function<void(bool)> Social::Traced(const char* what, std::function<void(bool)> done) {
    // Only the pointer what is captured, so the text must outlive the request; the callers here
    // pass string literals. An empty done is fine, and the result is still traced.
    return [what, done = std::move(done)](bool ok) {
        Trace::Emit("social", {{"what", what}, {"ok", ok}});
        if (done) done(ok);
    };
}

void Social::FailLater(const char* what, std::function<void(bool)> done) {
    if (!Runtime::Exists()) {
        Log::Warn(std::string("social: no runtime to report a failed ") + what + " to");
        return;
    }
    // Posted rather than called, so done does not run inside the caller's own call, just as with a
    // platform.
    Runtime::Current().Post([fn = Traced(what, std::move(done))] { fn(false); });
}

void Social::ReportScore(std::int64_t score, const std::string& boardId, std::function<void(bool ok)> done) {
    if (!g_platform) return FailLater("report", std::move(done));
    g_platform->ReportScore(score, boardId, Traced("report", std::move(done)));
}

void Social::ShowLeaderboardUI() {
    // With no platform this is false, and the failed request still reaches the trace.
    const bool shown = g_platform && g_platform->ShowLeaderboardUI();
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
