/*
 * Meters requests by key under a single mutex, with a balance that is worked out when asked for
 * rather than by a timer. Allow finds or creates the key's bucket, adds what has accrued since its
 * last visit, then takes one token or reports the wait. Prune runs inside Allow's lock, when a new
 * key meets a full table.
 */
#include "server/RateLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace server {

// A burst below 1 could never hold a whole token, so each request would be refused; hence the
// floor.
RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxKeys)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), maxKeys_(std::max<std::size_t>(1, maxKeys)) {}

bool RateLimiter::Allow(const std::string& key, int* retryAfter, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        // Prune may erase entries, but `it` is set again by the emplace below. The new bucket
        // starts full.
        if (buckets_.size() >= maxKeys_) Prune(now);
        it = buckets_.emplace(key, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    const double elapsed = std::chrono::duration<double>(now - b.at).count();
    // A `now` no later than the stored time adds nothing and leaves `at` alone, so time never runs
    // backwards for a bucket.
    if (elapsed > 0) {
        b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
        b.at = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // With 0.25 tokens at 0.5 per second the wait is 0.75 / 0.5 = 1.5, rounded up to 2.
    if (retryAfter) *retryAfter = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond_)));
    return false;
}

std::size_t RateLimiter::Tracked() {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::Prune(Clock::time_point now) {
    // A refilled bucket is the same as no bucket, so forgetting it changes nothing.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.at).count();
        if (it->second.tokens + elapsed * perSecond_ >= burst_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
    // Still full (a flood from many keys at once): forget half; those keys start afresh.
    if (buckets_.size() >= maxKeys_) {
        std::size_t drop = buckets_.size() / 2;
        for (auto it = buckets_.begin(); it != buckets_.end() && drop > 0; --drop) it = buckets_.erase(it);
    }
}

}  // namespace server
