#include "engine/ads/RewardBasedVideoAd.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    return Runtime::Current().Service<RewardBasedVideoAd>();
}

void RewardBasedVideoAd::LoadAd(const AdRequest& /*request*/, const std::string& adUnitId) {
    AdNetwork::Request(AdKind::Rewarded, adUnitId, [this](bool filled, const std::string& message) {
        if (filled) {
            isLoaded_ = true;
            AdNetwork::Trace(AdKind::Rewarded, "loaded");
            loaded_.OnNext(Unit{});
        } else {
            AdNetwork::Trace(AdKind::Rewarded, "failed");
            failed_.OnNext(AdFailedToLoadEventArgs{message});
        }
    });
}

void RewardBasedVideoAd::Show() {
    if (!isLoaded_) return;
    AdOverlay::Hooks hooks;
    hooks.rewarded = [this] {
        AdNetwork::Trace(AdKind::Rewarded, "rewarded");
        rewarded_.OnNext(Reward{"reward", 1.0});
    };
    hooks.closed = [this] {
        AdNetwork::Trace(AdKind::Rewarded, "closed");
        closed_.OnNext(Unit{});
    };
    if (!AdOverlay::Get().Open(AdKind::Rewarded, this, std::move(hooks))) return;
    isLoaded_ = false;
    AdNetwork::Trace(AdKind::Rewarded, "show");
    Runtime::Current().Post([this] {
        AdNetwork::Trace(AdKind::Rewarded, "opening");
        opening_.OnNext(Unit{});
        AdNetwork::Trace(AdKind::Rewarded, "started");
        started_.OnNext(Unit{});
    });
}

}  // namespace engine
