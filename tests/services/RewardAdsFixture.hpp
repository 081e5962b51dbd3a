#pragma once
// A runtime with the stand-in ad network and one ads controller, with frame stepping and readers
// for the `ad` and `value` trace lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Runtime.hpp"
#include "services/RewardAds.hpp"

namespace adstest {

constexpr double kFrame = engine::Runtime::kFixedDelta;

class RewardAdsFixture : public ::testing::Test {
protected:
    RewardAdsFixture() {}
    ~RewardAdsFixture() override {}

    // A new runtime with a new network and no controller, for the next row of a table.
    void Restart() {
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        trace.Clear();
    }

    // Makes the "RewardAds" object and runs the frame in which the controller starts.
    Tarvel::RewardAds* Launch() {
        Tarvel::RewardAds* ads = Tarvel::RewardAds::CreateObject();
        Frames(1);
        return ads;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->RunFrame(kFrame);
    }
    // Runs frames until `s` more seconds of game time have passed.
    void RunFor(double s) {
        const double end = rt->Time() + s;
        for (int i = 0; i < 100000 && rt->Time() + 1e-9 < end; ++i) rt->RunFrame(kFrame);
    }
    // Runs frames until `done` holds, at most `s` seconds of game time (or frames, while paused).
    template <class Pred>
    bool RunUntil(Pred done, double s = 10.0) {
        for (int i = 0; i < static_cast<int>(s / kFrame) + 1; ++i) {
            if (done()) return true;
            rt->RunFrame(kFrame);
        }
        return done();
    }

    // Game times of the `ad` lines with this kind and `what`.
    std::vector<double> AdTimes(const std::string& kind, const std::string& what) const {
        std::vector<double> out;
        for (const auto& l : trace.Events("ad")) {
            if (l["kind"] == kind && l["what"] == what) out.push_back(l["t"].get<double>());
        }
        return out;
    }
    int AdCount(const std::string& kind, const std::string& what) const {
        return static_cast<int>(AdTimes(kind, what).size());
    }
    std::vector<std::string> AdWhats(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& l : trace.Events("ad")) {
            if (l["kind"] == kind) out.push_back(l["what"]);
        }
        return out;
    }
    // The traced changes of RewardHandler, in order.
    std::vector<bool> RewardHandlerChanges() const {
        std::vector<bool> out;
        for (const auto& l : trace.Events("value")) {
            if (l["name"] == "RewardHandler") out.push_back(l["value"].get<bool>());
        }
        return out;
    }

    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    engine::TraceRecorder trace;
};

}  // namespace adstest
