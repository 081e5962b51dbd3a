#include "engine/ads/BannerView.hpp"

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

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
    Cancel();
}

Subject<Unit>& BannerView::OnAdLoaded() {
    return load_.OnLoaded();
}
Subject<AdFailedToLoadEventArgs>& BannerView::OnAdFailedToLoad() {
    return load_.OnFailed();
}

bool BannerView::IsLoaded() const {
    return load_.Loaded();
}
bool BannerView::ShowRequested() const {
    return shown_;
}
bool BannerView::Destroyed() const {
    return load_.Cancelled();
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    // The fill runs only while this banner is alive and not destroyed (the load's guard).
    const bool asked = load_.Load(adUnitId_, [this] {
        UpdateStrip();
        TraceDrawn("loaded", shown_);
    });
    if (!asked) Log::Warn("ads: LoadAd on a destroyed banner is ignored");
}

void BannerView::Show() {
    if (load_.Cancelled()) return;
    shown_ = true;
    UpdateStrip();
    TraceDrawn("show", load_.Loaded());
}

void BannerView::Hide() {
    if (load_.Cancelled()) return;
    shown_ = false;
    UpdateStrip();
}

void BannerView::Destroy() {
    if (load_.Cancelled()) return;
    Cancel();
    AdNetwork::Trace(AdKind::Banner, "destroy");
}

void BannerView::Cancel() {
    load_.Cancel();
    UpdateStrip();
}

void BannerView::UpdateStrip() {
    AdOverlay::Get().SetBannerVisible(load_.Key(), load_.Loaded() && shown_ && !load_.Cancelled());
}

}  // namespace engine
