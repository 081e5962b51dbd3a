#pragma once
// Token buckets by key (an address, a token): each key may make `burst` requests at once and
// `perSecond` more each second after. Memory is bounded: at most `maxKeys` keys are tracked, and
// keys whose buckets have refilled are forgotten first. Thread-safe. A process keeps its own
// buckets; behind a load balancer each process limits on its own.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perSecond <= 0 turns the limiter off (every request allowed).
    RateLimiter(double perSecond, double burst, std::size_t maxKeys = 100000);

    // Takes one request from `key`'s bucket; false when it is empty. `retryAfter` (when not null)
    // gets the whole seconds until the next request would be allowed.
    bool Allow(const std::string& key, int* retryAfter = nullptr, Clock::time_point now = Clock::now());

    // How many keys are tracked now.
    std::size_t Tracked();

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    void Prune(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
