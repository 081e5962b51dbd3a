#pragma once
// The engine's social interface: local user, score reports and the leaderboard screen, served by
// whichever platform is active. Results reach callbacks through the main-thread queue and go to the
// trace as `social` {what: "authenticate"|"report"|"leaderboard", ok}. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/social/ISocialPlatform.hpp"
#include "engine/social/LocalUser.hpp"

namespace engine {

class Social {
public:
    // Not owned; the platform must outlive its activation (null deactivates).
    static void SetActivePlatform(ISocialPlatform* platform);
    static ISocialPlatform* ActivePlatform();

    static engine::LocalUser& LocalUser();
    // `done` runs through the main-thread queue; with no active platform it gets false.
    static void ReportScore(std::int64_t score, const std::string& boardId,
                            std::function<void(bool ok)> done);
    // Shows nothing while no platform is active.
    static void ShowLeaderboardUI();

private:
    friend class engine::LocalUser;
    // Wraps `done` so that its result is traced first.
    static std::function<void(bool)> Traced(const char* what, std::function<void(bool)> done);
    // Posts `done(false)`; with no runtime to post to the result is dropped, with a warning.
    static void FailLater(const char* what, std::function<void(bool)> done);
};

}  // namespace engine
