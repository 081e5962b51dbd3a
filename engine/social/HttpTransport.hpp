#pragma once
// Requests to the leaderboard server, answered later. Each host supplies one transport: the
// desktop a client on a thread of its own (cpp-httplib), a browser tab the page's fetch (same
// origin), the node build none (every request fails as unreachable). Answers are delivered through
// `deliver`, which the owner points at the main-thread queue, never inside Send.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpCall {
    std::string method;  // "GET" or "POST"
    std::string path;    // from the server's root, with the query ("/api/v1/leaderboard?limit=10")
    std::string body;    // JSON
    std::string token;   // sent as "Authorization: Bearer TOKEN" when not empty
};

struct HttpAnswer {
    int status = 0;  // 0: no answer (unreachable, timed out, refused)
    std::string body;
};

class HttpTransport {
public:
    using Deliver = std::function<void(std::function<void()>)>;
    virtual ~HttpTransport() = default;
    // Queues `call`; `done` runs through `deliver` once it is answered or has failed.
    virtual void Send(HttpCall call, std::function<void(HttpAnswer)> done) = 0;

    // The host's transport to `baseUrl` ("http://host:port"; "" in a browser: the page's origin).
    // The destructor waits for a request in flight (each is bounded by a few seconds' timeouts)
    // and drops the answers of queued ones.
    static std::unique_ptr<HttpTransport> Make(const std::string& baseUrl, Deliver deliver);

    // Requests sent and not yet answered. A headless game, whose frames run as fast as the CPU
    // allows, paces them at real time while this is not 0, so a server's answer takes as many
    // frames as it would on a device.
    int InFlight() const { return inFlight_.load(); }

protected:
    void Started() { ++inFlight_; }
    void Answered() { --inFlight_; }

private:
    std::atomic<int> inFlight_{0};  // the transport's thread answers while the game reads it
};

}  // namespace engine
