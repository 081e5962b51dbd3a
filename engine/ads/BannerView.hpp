#pragma once
// A banner: once shown and loaded, a strip across the full width at the bottom of the screen.
// Events arrive through the main-thread queue; none arrive after Destroy or once the object is gone.
#include <string>

#include "engine/ads/AdEventArgs.hpp"
#include "engine/ads/AdLoad.hpp"
#include "engine/ads/AdRequest.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

enum class AdSize { SmartBanner };  // the full width of the screen
enum class AdPosition { Bottom, Top };

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    // Takes the strip down and cancels what is pending, like Destroy, without tracing it.
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Subject<Unit>& OnAdLoaded();
    Subject<AdFailedToLoadEventArgs>& OnAdFailedToLoad();

    // Ends in exactly one loaded or failed event. Ignored (with a warning) after Destroy.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Show and Hide may come before the load has filled; the strip appears once both hold.
    void Show();
    void Hide();
    bool ShowRequested() const;
    // Cancels pending loads and takes the strip down for good. Safe to repeat.
    void Destroy();
    bool Destroyed() const;

    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    const std::string& AdUnitId() const { return adUnitId_; }

private:
    void Cancel();
    // The strip is up while the banner is loaded, shown and not destroyed.
    void UpdateStrip();

    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool shown_ = false;
    AdLoad load_{AdKind::Banner};
};

}  // namespace engine
