#pragma once
// A full-screen interstitial for one ad unit: a new object per create, loadable again after it has
// been shown and closed. Events arrive through the main-thread queue; none arrive after Destroy or
// once the object is gone.
#include <string>

#include "engine/ads/AdEventArgs.hpp"
#include "engine/ads/AdLoad.hpp"
#include "engine/ads/AdRequest.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    // Cancels what is pending, like Destroy, but without tracing it.
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    Subject<Unit>& OnAdLoaded();
    Subject<AdFailedToLoadEventArgs>& OnAdFailedToLoad();
    Subject<Unit>& OnAdOpening();
    Subject<Unit>& OnAdClosed();
    // The stand-in has nothing to click through to, so this never fires.
    Subject<Unit>& OnAdLeavingApplication();

    // Each load ends in exactly one loaded or failed event. Ignored (with a warning) after Destroy.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Covers the screen when loaded and no other full-screen ad shows; otherwise does nothing.
    // Once shown it is no longer loaded.
    void Show();
    // Cancels pending loads and takes the ad off the screen; no event follows. Safe to repeat.
    void Destroy();
    bool Destroyed() const;
    const std::string& AdUnitId() const { return adUnitId_; }

private:
    void Cancel();

    std::string adUnitId_;
    AdLoad load_{AdKind::Interstitial};
    Subject<Unit> openingEvent_;
    Subject<Unit> closedEvent_;
    Subject<Unit> leavingEvent_;
};

}  // namespace engine
