#pragma once
// Shared set-up for the ads client tests: a fresh runtime and network per test, and frame stepping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"

namespace adtest {

class AdTest : public ::testing::Test {
protected:
    // A new runtime, with its own network, for the next row of a table.
    void Restart() {
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        trace.Clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->RunFrame(engine::Runtime::kFixedDelta);
    }
    // Runs frames until game time has reached `t` (or a frame cap, for paused time).
    void RunUntil(double t) {
        for (int i = 0; i < 100000 && rt->Time() + 1e-9 < t; ++i) rt->RunFrame(engine::Runtime::kFixedDelta);
    }
    // The `what` fields of the `ad` lines of one kind, in order.
    std::vector<std::string> AdTrace(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& line : trace.Events("ad")) {
            if (line["kind"] == kind) out.push_back(line["what"]);
        }
        return out;
    }

    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    engine::TraceRecorder trace;
};

}  // namespace adtest
