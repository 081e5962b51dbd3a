#pragma once
// The load and cancel every ad object shares (the banner, the interstitial, the rewarded video):
// each load is a request to the ad network, kept until it is answered; an answer is one loaded or
// one failed event. Once cancelled, or once the ad object holding it has gone, nothing more
// arrives: pending requests are dropped, and the hooks the ad hands to the overlay go through
// Guard, which keeps them silent too. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdEventArgs.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class AdLoad {
public:
    explicit AdLoad(AdKind kind);
    // Cancels, without tracing.
    ~AdLoad();
    AdLoad(const AdLoad&) = delete;
    AdLoad& operator=(const AdLoad&) = delete;

    // Asks the network for an ad of `adUnitId`. On a fill the ad is loaded, `onFilled` runs (the
    // ad's own trace line, its strip), then the loaded event; on a failure the failed event. False,
    // asking nothing, once cancelled.
    bool Load(const std::string& adUnitId, std::function<void()> onFilled);
    bool Loaded() const { return state_->loaded; }
    // Shown, the ad is no longer loaded; the rewarded video forgets its ad this way too.
    void Unload() { state_->loaded = false; }

    // For good: not loaded, pending requests dropped, no event from here on. Safe to repeat.
    void Cancel();
    bool Cancelled() const { return state_->cancelled; }

    Subject<Unit>& OnLoaded() { return state_->loadedEvent; }
    Subject<AdFailedToLoadEventArgs>& OnFailed() { return state_->failedEvent; }

    // `fn`, to be run later (from the queue, by the overlay) only while this load is neither
    // cancelled nor gone.
    std::function<void()> Guard(std::function<void()> fn) const;
    // What the overlay knows the ad by: the same for the load's whole life.
    const void* Key() const { return state_.get(); }

private:
    struct State {
        bool loaded = false;
        bool cancelled = false;
        std::vector<int> requests;  // the network's ids of the loads not answered yet
        Subject<Unit> loadedEvent;
        Subject<AdFailedToLoadEventArgs> failedEvent;
    };

    AdKind kind_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
