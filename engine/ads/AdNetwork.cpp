#include "engine/ads/AdNetwork.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/AdOverlayView.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"

namespace engine {

namespace {

// Tolerance for summed frame times that land a hair short of the due time.
constexpr double kEpsilon = 1e-6;

struct Pending {
    int id = 0;
    double due = 0.0;
    // Settled when the request is made, and picks its delay; Deliver checks the network and the
    // fill switch again.
    bool canFill = false;
    bool hasUnit = false;
    // Keeps Tick from posting a record twice while it still waits in the list for its posted call.
    bool posted = false;
    bool cancelled = false;
    AdNetwork::Done done;
};

struct State {
    bool fill = true;
    bool running = false;  // a frame job is registered in the current runtime
    int nextId = 1;
    std::vector<std::shared_ptr<Pending>> pending;
};

State& Get() {
    return Services::Get<State>();
}

void DropRuntimeState(bool runtimeAlive) {
    State& st = Get();
    for (auto& p : st.pending) p->cancelled = true;
    st.pending.clear();
    AdOverlay::Get().Abandon(runtimeAlive);
    RewardBasedVideoAd::Instance().Unload();
}

// Lives inside the frame job, so it goes when the runtime drops its jobs.
struct JobGuard {
    JobGuard() = default;
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;
    ~JobGuard() {
        Get().running = false;
        if (!HasRuntime()) DropRuntimeState(false);
    }
};

void Deliver(const Pending& p) {
    // Decided again when due: the network may have gone away meanwhile.
    if (!p.hasUnit) return p.done(false, "no ad-unit id");
    if (!Application::NetworkReachable()) return p.done(false, "network unreachable");
    if (!p.canFill || !Get().fill) return p.done(false, "no fill");
    p.done(true, "");
}

}  // namespace

void AdNetwork::SetFill(bool on) {
    Get().fill = on;
}

bool AdNetwork::Fill() {
    return Get().fill;
}

int AdNetwork::Request(AdKind kind, const std::string& adUnitId, Done done) {
    if (!EnsureRunning()) {
        Log::Warn(std::string("ads: no runtime to serve a ") + KindName(kind) + " request; dropped");
        return 0;
    }
    State& st = Get();
    auto p = std::make_shared<Pending>();
    p->id = st.nextId++;
    p->hasUnit = !adUnitId.empty();
    p->canFill = p->hasUnit && Application::NetworkReachable() && st.fill;
    p->due = Time::Now() + (p->canFill ? kFillSeconds : kFailSeconds);
    p->done = std::move(done);
    st.pending.push_back(p);
    Trace(kind, "load");
    return p->id;
}

void AdNetwork::Cancel(int id) {
    if (!HasRuntime()) return;  // nothing is pending without one
    auto& pending = Get().pending;
    for (auto& p : pending) {
        if (p->id == id) p->cancelled = true;
    }
    std::erase_if(pending, [id](const auto& p) { return p->id == id; });
}

int AdNetwork::PendingCount() {
    if (!HasRuntime()) return 0;
    return static_cast<int>(Get().pending.size());
}

bool AdNetwork::EnsureRunning() {
    if (!HasRuntime()) return false;
    State& st = Get();
    if (st.running) return true;
    st.running = true;
    auto guard = std::make_shared<JobGuard>();
    Application::AddFrameJob([guard] { return Tick(); });
    AdOverlayView::Ensure();
    return true;
}

bool AdNetwork::Tick() {
    State& st = Get();
    const double now = Time::Now();
    for (auto& p : st.pending) {
        if (p->posted || now + kEpsilon < p->due) continue;
        p->posted = true;
        // By id, not by pointer: a closure holding a shared pointer would take the heap.
        Application::Post([id = p->id] {
            auto& pending = Get().pending;
            auto it =
                std::find_if(pending.begin(), pending.end(), [id](const auto& q) { return q->id == id; });
            if (it == pending.end() || (*it)->cancelled) return;  // cancelled: Cancel takes it out
            const std::shared_ptr<Pending> done = std::move(*it);
            pending.erase(it);
            Deliver(*done);
        });
    }

    // While game time stands still the countdown takes the frame's real seconds, as the host's
    // loop measured them: a recorded run's deltas replay it exactly.
    const double dt = Time::Paused() ? Time::RealDelta() : Time::Delta();
    AdOverlay::Get().Advance(dt);
    // Stays registered for the runtime's life: its end is how we learn the runtime went.
    return true;
}

void AdNetwork::Trace(AdKind kind, const char* what) {
    if (engine::Trace::Active()) engine::Trace::Emit("ad", {{"kind", KindName(kind)}, {"what", what}});
}

const char* AdNetwork::KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Banner:
            return "banner";
    }
    return "unknown";
}

void AdNetwork::Reset() {
    DropRuntimeState(HasRuntime());
    Get().fill = true;
    MobileAds::Reset();
}

}  // namespace engine
