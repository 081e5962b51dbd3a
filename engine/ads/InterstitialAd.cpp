/*
 * Runs one interstitial from load to close. AdLoad holds the loaded and cancelled state and
 * supplies the key that identifies this ad to AdOverlay; Show hands the overlay a guarded close
 * hook and posts the opening event. Destroy and the destructor share Cancel, which ends the load
 * and withdraws the ad.
 */
#include "engine/ads/InterstitialAd.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {

InterstitialAd::InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() {
    Cancel();
}

Subject<Unit>& InterstitialAd::OnAdLoaded() {
    return load_.OnLoaded();
}
Subject<AdFailedToLoadEventArgs>& InterstitialAd::OnAdFailedToLoad() {
    return load_.OnFailed();
}
Subject<Unit>& InterstitialAd::OnAdOpening() {
    return openingEvent_;
}
Subject<Unit>& InterstitialAd::OnAdClosed() {
    return closedEvent_;
}
Subject<Unit>& InterstitialAd::OnAdLeavingApplication() {
    return leavingEvent_;
}

bool InterstitialAd::IsLoaded() const {
    return load_.Loaded();
}

bool InterstitialAd::Destroyed() const {
    return load_.Cancelled();
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    const bool asked = load_.Load(adUnitId_, [] { AdNetwork::Trace(AdKind::Interstitial, "loaded"); });
    if (!asked) Log::Warn("ads: LoadAd on a destroyed interstitial is ignored");
}

void InterstitialAd::Show() {
    if (!load_.Loaded() || load_.Cancelled()) return;
    // The overlay's and the queue's calls come later: each is dropped once this ad is destroyed or gone.
    AdOverlay::Hooks hooks;
    hooks.closed = load_.Guard([this] {
        AdNetwork::Trace(AdKind::Interstitial, "closed");
        closedEvent_.OnNext(Unit{});
    });
    // When the overlay refuses, the ad returns here still loaded, so a later Show can succeed.
    // Unload therefore comes only after a successful Open.
    if (!AdOverlay::Get().Open(AdKind::Interstitial, load_.Key(), std::move(hooks))) return;
    load_.Unload();
    AdNetwork::Trace(AdKind::Interstitial, "show");
    // Posted, not called directly, so that opening handlers do not run inside the caller's Show.
    Application::Post(load_.Guard([this] {
        AdNetwork::Trace(AdKind::Interstitial, "opening");
        openingEvent_.OnNext(Unit{});
    }));
}

void InterstitialAd::Destroy() {
    // A repeated Destroy stops here, so the trace records it only once.
    if (load_.Cancelled()) return;
    Cancel();
    AdNetwork::Trace(AdKind::Interstitial, "destroy");
}

void InterstitialAd::Cancel() {
    load_.Cancel();
    AdOverlay::Get().Withdraw(load_.Key());
}

}  // namespace engine
