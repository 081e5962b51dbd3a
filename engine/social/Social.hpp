#pragma once
// The engine's social interface: local user, score reports and the leaderboard screen, served by
// whichever platform is active. Results reach callbacks through the main-thread queue and go to the
// trace as `social` {what: "authenticate"|"report"|"leaderboard", ok}. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A game-services backend that serves the social interface.
class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;

    virtual bool Authenticated() const = 0;
    // The signed-in player's name; empty while not signed in.
    virtual std::string UserName() const = 0;
    // Both report through the main-thread queue, never inside the call.
    virtual void Authenticate(std::function<void(bool ok)> done) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& boardId,
                             std::function<void(bool ok)> done) = 0;
    // Returns whether a leaderboard screen came up.
    virtual bool ShowLeaderboardUI() = 0;
};

// The local player as the social interface sees it; served by the active platform.
class LocalUser {
public:
    // False while no platform is active.
    bool Authenticated() const;
    std::string UserName() const;
    // `done` runs through the main-thread queue; with no active platform it gets false.
    void Authenticate(std::function<void(bool ok)> done);
};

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
