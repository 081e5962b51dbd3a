/*
 * Tracks whether a banner's strip should be visible from three flags held in a shared Core:
 * loaded, shown and destroyed. LoadAd sends a request whose callback holds only a weak pointer to
 * that Core, so an answer arriving after the banner is gone finds nothing to act on. Show, Hide, a
 * filled load and Cancel each change a flag and then call UpdateStrip, which passes the combined
 * result to the overlay with the Core's address as key.
 */
#include "engine/ads/BannerView.hpp"

#include <vector>

#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
// `drawn`: whether the strip is on screen after this event (a show before the load draws nothing).
void TraceDrawn(const char* what, bool drawn) {
    if (Trace::Active()) Trace::Emit("ad", {{"kind", "banner"}, {"what", what}, {"drawn", drawn}});
}
}  // namespace

struct BannerView::Core {
    bool loaded = false;
    bool shown = false;
    bool destroyed = false;
    std::vector<int> requests;
    Subject<Unit> loadedEvent;
    Subject<AdFailedToLoadEventArgs> failedEvent;

    void UpdateStrip() { AdOverlay::Get().SetBannerVisible(this, loaded && shown && !destroyed); }
};

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position), core_(std::make_shared<Core>()) {}

BannerView::~BannerView() {
    Cancel();
}

Subject<Unit>& BannerView::OnAdLoaded() {
    return core_->loadedEvent;
}
Subject<AdFailedToLoadEventArgs>& BannerView::OnAdFailedToLoad() {
    return core_->failedEvent;
}

bool BannerView::IsLoaded() const {
    return core_->loaded;
}
bool BannerView::ShowRequested() const {
    return core_->shown;
}
bool BannerView::Destroyed() const {
    return core_->destroyed;
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (core_->destroyed) {
        Log::Warn("ads: LoadAd on a destroyed banner is ignored");
        return;
    }
    // A strong pointer here would keep the Core alive for as long as the request is held.
    std::weak_ptr<Core> weak = core_;
    // The callback has to know its own request id, which exists only once Request returns, so both
    // share this int.
    auto id = std::make_shared<int>(0);
    *id = AdNetwork::Request(AdKind::Banner, adUnitId_, [weak, id](bool filled, const std::string& message) {
        auto core = weak.lock();
        if (!core || core->destroyed) return;
        // Removed before the event goes out, so a handler that destroys the banner does not cancel
        // a finished request.
        std::erase(core->requests, *id);
        if (filled) {
            core->loaded = true;
            core->UpdateStrip();
            // loaded was set just above, so shown alone decides whether the strip is drawn.
            TraceDrawn("loaded", core->shown);
            core->loadedEvent.OnNext(Unit{});
        } else {
            AdNetwork::Trace(AdKind::Banner, "failed");
            core->failedEvent.OnNext(AdFailedToLoadEventArgs{message});
        }
    });
    if (*id != 0) core_->requests.push_back(*id);
}

void BannerView::Show() {
    if (core_->destroyed) return;
    core_->shown = true;
    core_->UpdateStrip();
    TraceDrawn("show", core_->loaded);
}

void BannerView::Hide() {
    if (core_->destroyed) return;
    core_->shown = false;
    core_->UpdateStrip();
}

void BannerView::Destroy() {
    if (core_->destroyed) return;
    Cancel();
    AdNetwork::Trace(AdKind::Banner, "destroy");
}

void BannerView::Cancel() {
    // Set first, so UpdateStrip below hides the strip even if Show was called earlier.
    core_->destroyed = true;
    core_->loaded = false;
    for (int id : core_->requests) AdNetwork::Cancel(id);
    core_->requests.clear();
    core_->UpdateStrip();
}

}  // namespace engine
