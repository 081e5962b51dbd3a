#include <gtest/gtest.h>

#include "server/RateLimiter.hpp"

namespace {

using server::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiterTest, ABurstThenTheRate) {
    RateLimiter limiter(2.0, 3.0);
    const auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", nullptr, t0)) << i;
    int retry = 0;
    EXPECT_FALSE(limiter.Allow("a", &retry, t0));
    EXPECT_EQ(retry, 1);
    EXPECT_TRUE(limiter.Allow("b", nullptr, t0)) << "each key has its own bucket";
    EXPECT_FALSE(limiter.Allow("a", nullptr, t0 + 400ms));
    EXPECT_TRUE(limiter.Allow("a", nullptr, t0 + 500ms)) << "one more after 1/rate seconds";
    EXPECT_FALSE(limiter.Allow("a", nullptr, t0 + 500ms));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("a", nullptr, t0 + 1h)) << "refills to the burst, no more";
    EXPECT_FALSE(limiter.Allow("a", nullptr, t0 + 1h));
}

TEST(RateLimiterTest, SlowRatesSayHowLongToWait) {
    RateLimiter limiter(1.0 / 60, 1);
    const auto t0 = RateLimiter::Clock::now();
    EXPECT_TRUE(limiter.Allow("a", nullptr, t0));
    int retry = 0;
    EXPECT_FALSE(limiter.Allow("a", &retry, t0 + 30s));
    EXPECT_EQ(retry, 30);
}

TEST(RateLimiterTest, OffAllowsEverything) {
    RateLimiter limiter(0, 1);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("a"));
}

TEST(RateLimiterTest, ManyKeysDoNotGrowItWithoutBound) {
    RateLimiter limiter(1.0, 1.0, 100);
    const auto t0 = RateLimiter::Clock::now();
    EXPECT_TRUE(limiter.Allow("hot", nullptr, t0));
    // A flood of fresh keys: each is let through once, and the tracked set stays bounded (the
    // limiter forgets half when full), so memory holds while the flood goes on.
    for (int i = 0; i < 100000; ++i) {
        ASSERT_TRUE(limiter.Allow("k" + std::to_string(i), nullptr, t0));
        ASSERT_LE(limiter.Tracked(), 100u);
    }
    // Refilled buckets are forgotten first, which changes nothing for them.
    EXPECT_TRUE(limiter.Allow("hot", nullptr, t0 + 2s));
}

}  // namespace
