#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/rx/RingQueue.hpp"
#include "engine/rx/Subject.hpp"
#include "tests/support/AllocationCounter.hpp"

using namespace engine;

namespace {

// Against a deque as the model: pushes and pops in bursts of different lengths wrap the buffer
// round, and it grows while wrapped (the front is then in the middle of the buffer).
TEST(RingQueue, KeepsFirstInFirstOutOrderThroughWrapsAndGrowth) {
    RingQueue<int> q;
    std::deque<int> model;
    int next = 0;
    const int bursts[][2] = {{5, 3}, {6, 6}, {7, 2}, {12, 9}, {3, 8}, {40, 20}, {1, 25}, {9, 9}};
    for (const auto& [pushes, pops] : bursts) {
        for (int i = 0; i < pushes; ++i) {
            q.push_back(next);
            model.push_back(next++);
        }
        for (int i = 0; i < pops && !model.empty(); ++i) {
            ASSERT_EQ(q.front(), model.front());
            q.pop_front();
            model.pop_front();
        }
        ASSERT_EQ(q.size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(q[i], model[i]) << "at " << i;
        }
        if (!model.empty()) {
            EXPECT_EQ(q.back(), model.back());
        }
    }
    q.clear();
    EXPECT_TRUE(q.empty());
    q.push_back(7);
    EXPECT_EQ(q.front(), 7);
}

TEST(RingQueue, PoppingLetsGoOfTheItemAndAWarmQueueAllocatesNothing) {
    auto held = std::make_shared<int>(1);
    RingQueue<std::shared_ptr<int>> q;
    q.push_back(held);
    EXPECT_EQ(held.use_count(), 2);
    q.pop_front();
    EXPECT_EQ(held.use_count(), 1) << "a popped item must not live on in its slot";

    RingQueue<int> warm;
    warm.reserve(4);
    long long allocations = 0;
    {
        alloctest::CountAllocations count;
        for (int i = 0; i < 1000; ++i) {
            warm.push_back(i);
            warm.push_back(i + 1);
            warm.pop_front();
            warm.pop_front();
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
}

// A subject sends straight to its subscribers; only a value sent during a delivery waits.
TEST(Subject, SendingAllocatesNothingOnceSubscribed) {
    Subject<int> subject;
    int sum = 0;
    auto d = subject.Subscribe([&](const int& v) {
        sum += v;
        if (v == 1) subject.OnNext(10);  // during the delivery: queued, then delivered
    });
    subject.OnNext(1);  // warms the queue
    ASSERT_EQ(sum, 11);
    long long allocations = 0;
    {
        alloctest::CountAllocations count;
        for (int i = 0; i < 100; ++i) subject.OnNext(i % 2 == 0 ? 1 : 2);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(sum, 11 + 50 * 11 + 50 * 2);
}

}  // namespace
