#pragma once
// The leaderboard API, version 1, on plain request and response values: the HTTP library only
// carries them, so the handlers can be tested and fuzzed without a socket.
//   POST /api/v1/players           {"name": "..."}  -> 201 {"player", "token", "name"}
//   POST /api/v1/runs[?board=daily] replay, Bearer token -> 200 {"verified", "score", "rank", ...}
//   GET  /api/v1/leaderboard?limit=N[&around=PLAYER][&board=all|daily|daily-YYYY-MM-DD]
//   GET  /api/v1/daily               -> {"date", "seed", "board"}
//   GET  /api/v1/runs/RUN/replay     -> the replay as it was submitted
//   GET  /api/v1/players/PLAYER      -> {"player", "name", "runs"}
//   GET  /api/v1/status              -> {"build", "storage"}
// Every failure is a 4xx or 503 with {"error": reason}, and changes nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/RateLimiter.hpp"
#include "server/RunVerifier.hpp"
#include "server/Store.hpp"

namespace server {

struct ApiRequest {
    std::string method;
    std::string path;
    // Header names in lower case.
    std::multimap<std::string, std::string> headers;
    std::multimap<std::string, std::string> params;
    std::string body;
    std::string remoteAddress;
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ApiLimits {
    std::size_t maxPlayerBody = 1024;
    std::size_t maxReplayBytes = 1 << 20;
    std::size_t maxJsonDepth = 16;
    int defaultBoardLimit = 10;
    int maxBoardLimit = 100;
    // Neighbours shown on each side of a player asked for with `around`.
    int aroundSpan = 2;
    // Every request from one address; new players from one address; runs from one token.
    double addressPerSecond = 50, addressBurst = 100;
    double signupsPerMinute = 6, signupBurst = 6;
    double runsPerMinute = 30, runBurst = 10;
};

class Api {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Api(Store& store, RunVerifier& verifier, ApiLimits limits = {},
        Clock clock = std::chrono::system_clock::now);

    // Never throws: a storage failure is a 503.
    ApiResponse Handle(const ApiRequest& request);
    // True for the paths Handle answers (everything under /api/).
    static bool Serves(const std::string& path);
    // A body sent as a form (urlencoded or multipart) to the API: 415, said in JSON. Known from
    // the headers alone, so the HTTP layer can answer before the library reads the body as a form
    // (which it caps at a few kilobytes, far below a replay).
    static std::optional<ApiResponse> RefuseForm(const std::string& method, const std::string& path,
                                                 const std::string& contentType);
    // The JSON body of an error answer the HTTP library makes itself (400, 413, 414...).
    static std::string TransportError(int status);

private:
    ApiResponse Route(const ApiRequest& request);
    ApiResponse PostPlayer(const ApiRequest& request);
    ApiResponse PostRun(const ApiRequest& request);
    ApiResponse GetLeaderboard(const ApiRequest& request);
    ApiResponse GetDaily();
    ApiResponse GetReplay(const std::string& id);
    ApiResponse GetPlayer(const std::string& id);
    ApiResponse GetStatus();

    Store& store_;
    RunVerifier& verifier_;
    ApiLimits limits_;
    Clock clock_;
    RateLimiter byAddress_;
    RateLimiter signups_;
    RateLimiter runs_;
};

}  // namespace server
