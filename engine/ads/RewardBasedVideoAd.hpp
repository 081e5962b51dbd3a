#pragma once
// The rewarded video: one object per runtime (Instance() is the same object on every call while it
// runs). Events arrive through the main-thread queue, never inside the call that caused them, and
// none once the runtime and its video have gone; handlers attached with Subscribe stay until their
// Disposable is disposed (Release() keeps them for good).
#include <string>

#include "engine/ads/AdEventArgs.hpp"
#include "engine/ads/AdLoad.hpp"
#include "engine/ads/AdRequest.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& Instance();

    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    Subject<Unit>& OnAdLoaded() { return load_.OnLoaded(); }
    Subject<AdFailedToLoadEventArgs>& OnAdFailedToLoad() { return load_.OnFailed(); }
    Subject<Unit>& OnAdOpening() { return opening_; }
    Subject<Unit>& OnAdStarted() { return started_; }
    Subject<Reward>& OnAdRewarded() { return rewarded_; }
    Subject<Unit>& OnAdClosed() { return closed_; }
    // The stand-in has nothing to click through to, so this never fires.
    Subject<Unit>& OnAdLeavingApplication() { return leaving_; }

    // Each load ends in exactly one loaded or failed event. A load while one is loaded keeps it loaded.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return load_.Loaded(); }
    // Covers the screen with the video when one is loaded and no other full-screen ad shows; otherwise
    // does nothing. Once shown it is no longer loaded. The reward comes when the countdown ends.
    void Show();

    // Forgets the loaded video without events (its runtime went, or the network was reset).
    void Unload() { load_.Unload(); }

private:
    friend class ServiceTable;  // one per runtime, made by its services
    RewardBasedVideoAd() = default;

    AdLoad load_{AdKind::Rewarded};
    Subject<Unit> opening_;
    Subject<Unit> started_;
    Subject<Reward> rewarded_;
    Subject<Unit> closed_;
    Subject<Unit> leaving_;
};

}  // namespace engine
