/*
 * Runs a full-screen ad through load, show and close, with its flags, pending request ids and
 * events in a shared Core. LoadAd, the overlay's closed hook and the posted opening event each
 * capture that Core weakly and check destroyed before they raise anything. Show spends the loaded
 * state, so another filled load is needed before the next Show can open. Cancel, shared by Destroy
 * and the destructor, ends it all for good.
 */
#include "engine/ads/InterstitialAd.hpp"

#include <vector>

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

struct InterstitialAd::Core {
    bool loaded = false;
    bool destroyed = false;
    std::vector<int> requests;
    Subject<Unit> loadedEvent;
    Subject<AdFailedToLoadEventArgs> failedEvent;
    Subject<Unit> openingEvent;
    Subject<Unit> closedEvent;
    Subject<Unit> leavingEvent;
};

InterstitialAd::InterstitialAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), core_(std::make_shared<Core>()) {}

InterstitialAd::~InterstitialAd() {
    Cancel();
}

Subject<Unit>& InterstitialAd::OnAdLoaded() {
    return core_->loadedEvent;
}
Subject<AdFailedToLoadEventArgs>& InterstitialAd::OnAdFailedToLoad() {
    return core_->failedEvent;
}
Subject<Unit>& InterstitialAd::OnAdOpening() {
    return core_->openingEvent;
}
Subject<Unit>& InterstitialAd::OnAdClosed() {
    return core_->closedEvent;
}
Subject<Unit>& InterstitialAd::OnAdLeavingApplication() {
    return core_->leavingEvent;
}

bool InterstitialAd::IsLoaded() const {
    return core_->loaded;
}

bool InterstitialAd::Destroyed() const {
    return core_->destroyed;
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    if (core_->destroyed) {
        Log::Warn("ads: LoadAd on a destroyed interstitial is ignored");
        return;
    }
    std::weak_ptr<Core> weak = core_;
    auto id = std::make_shared<int>(0);
    *id = AdNetwork::Request(AdKind::Interstitial, adUnitId_,
                             [weak, id](bool filled, const std::string& message) {
                                 // The lock also keeps the Core alive through the event, even if a
                                 // handler deletes the ad.
                                 auto core = weak.lock();
                                 if (!core || core->destroyed) return;
                                 std::erase(core->requests, *id);
                                 if (filled) {
                                     core->loaded = true;
                                     AdNetwork::Trace(AdKind::Interstitial, "loaded");
                                     core->loadedEvent.OnNext(Unit{});
                                 } else {
                                     // loaded is left alone here, so a failed load does not
                                     // discard an ad that an earlier one filled.
                                     AdNetwork::Trace(AdKind::Interstitial, "failed");
                                     core->failedEvent.OnNext(AdFailedToLoadEventArgs{message});
                                 }
                             });
    // A zero id is not recorded, so Cancel never passes one on.
    if (*id != 0) core_->requests.push_back(*id);
}

void InterstitialAd::Show() {
    if (!core_->loaded || core_->destroyed) return;
    std::weak_ptr<Core> weak = core_;
    AdOverlay::Hooks hooks;
    hooks.closed = [weak] {
        auto core = weak.lock();
        if (!core || core->destroyed) return;
        AdNetwork::Trace(AdKind::Interstitial, "closed");
        core->closedEvent.OnNext(Unit{});
    };
    // When the overlay refuses, the ad stays loaded and Show can be tried again later.
    if (!AdOverlay::Get().Open(AdKind::Interstitial, core_.get(), std::move(hooks))) return;
    core_->loaded = false;
    AdNetwork::Trace(AdKind::Interstitial, "show");
    // Posting lets Show return before opening handlers run; an ad destroyed in between raises no
    // opening event.
    Runtime::Current().Post([weak] {
        auto core = weak.lock();
        if (!core || core->destroyed) return;
        AdNetwork::Trace(AdKind::Interstitial, "opening");
        core->openingEvent.OnNext(Unit{});
    });
}

void InterstitialAd::Destroy() {
    if (core_->destroyed) return;
    Cancel();
    AdNetwork::Trace(AdKind::Interstitial, "destroy");
}

void InterstitialAd::Cancel() {
    // Set before the requests are cancelled and the ad withdrawn, so a callback or closed hook run
    // from here on returns without raising an event.
    core_->destroyed = true;
    core_->loaded = false;
    for (int id : core_->requests) AdNetwork::Cancel(id);
    core_->requests.clear();
    // The Core's address is the key that Show gave to Open, so it identifies this ad to the
    // overlay.
    AdOverlay::Get().Withdraw(core_.get());
}

}  // namespace engine
