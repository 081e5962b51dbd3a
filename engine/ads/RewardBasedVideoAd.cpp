/*
 * Plays the runtime's single rewarded video: Show passes AdOverlay guarded hooks for the reward
 * and the close, then posts the opening and started events. The overlay's countdown decides
 * whether the reward hook runs, so closing early yields only the closed event.
 */
#include "engine/ads/RewardBasedVideoAd.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Services.hpp"

namespace engine {

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    return Services::Get<RewardBasedVideoAd>();
}

void RewardBasedVideoAd::LoadAd(const AdRequest& /*request*/, const std::string& adUnitId) {
    load_.Load(adUnitId, [] { AdNetwork::Trace(AdKind::Rewarded, "loaded"); });
}

void RewardBasedVideoAd::Show() {
    if (!load_.Loaded()) return;
    // The overlay's and the queue's calls come later: each is dropped once the video has gone.
    AdOverlay::Hooks hooks;
    hooks.rewarded = load_.Guard([this] {
        AdNetwork::Trace(AdKind::Rewarded, "rewarded");
        rewarded_.OnNext(Reward{"reward", 1.0});
    });
    hooks.closed = load_.Guard([this] {
        AdNetwork::Trace(AdKind::Rewarded, "closed");
        closed_.OnNext(Unit{});
    });
    // A refused Open leaves the video loaded for another try; after a successful one, Unload makes
    // a second Show do nothing until the next load.
    if (!AdOverlay::Get().Open(AdKind::Rewarded, load_.Key(), std::move(hooks))) return;
    load_.Unload();
    AdNetwork::Trace(AdKind::Rewarded, "show");
    // One job sends both events, so started handlers run after the opening ones.
    Application::Post(load_.Guard([this] {
        AdNetwork::Trace(AdKind::Rewarded, "opening");
        opening_.OnNext(Unit{});
        AdNetwork::Trace(AdKind::Rewarded, "started");
        started_.OnNext(Unit{});
    }));
}

}  // namespace engine
