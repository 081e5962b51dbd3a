// Frame jobs run once per frame in the order added until they return false or are removed, also
// when they add or remove jobs (themselves included) while they run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace {

using engine::Runtime;

class FrameJobTest : public ::testing::Test {
protected:
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
    std::vector<std::string> calls;
};

TEST_F(FrameJobTest, JobsRunUntilTheyDeclineOrAreRemoved) {
    int left = 2;
    rt.AddFrameJob([&] {
        calls.push_back("twice");
        return --left > 0;
    });
    int self = 0;
    self = rt.AddFrameJob([&] {
        calls.push_back("self");
        rt.RemoveFrameJob(self);  // and says it wants more: removal wins
        return true;
    });
    int victim = 0;
    rt.AddFrameJob([&] {
        calls.push_back("remover");
        rt.RemoveFrameJob(victim);
        return false;
    });
    victim = rt.AddFrameJob([&] {
        calls.push_back("victim");
        return true;
    });
    rt.AddFrameJob([&, name = std::string("adder")] {
        // Added while the jobs run: from the next frame on, and the running job's own state
        // (read after adding) stays where it was.
        int last = 0;
        for (int i = 0; i < 8; ++i)
            last = rt.AddFrameJob([&] {
                calls.push_back("added");
                return false;
            });
        rt.RemoveFrameJob(last);  // one added this frame can go before it ever runs
        calls.push_back(name);
        return false;
    });
    Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"twice", "self", "remover", "adder"}));
    calls.clear();
    Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"twice", "added", "added", "added", "added", "added", "added",
                                               "added"}));
    calls.clear();
    Frames(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FrameJobTest, AJobKeepsItsStateFromFrameToFrame) {
    // Too big to sit inside the std::function: it lives on the heap and must survive each call.
    std::array<int, 16> big{};
    std::vector<int> seen;
    rt.AddFrameJob([&seen, big]() mutable {
        seen.push_back(++big[15]);
        return seen.size() < 3;
    });
    Frames(5);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
