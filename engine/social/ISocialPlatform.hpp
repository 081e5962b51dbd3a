#pragma once
// A game-services backend that serves the engine's social interface (Social).
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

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

}  // namespace engine
