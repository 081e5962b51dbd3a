#pragma once
// What the ads client shows on screen, without the drawing: the full-screen ad (which one, the
// rewarded video's countdown, its close button) and whether a banner strip is up.
// The runtime's, main thread only. Views read it and redraw on OnChanged.
#include <functional>
#include <vector>

#include "engine/ads/AdNetwork.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class AdOverlay {
public:
    static constexpr double kRewardSeconds = 5.0;  // seconds a rewarded video plays before its reward

    static AdOverlay& Get();

    // A full-screen ad covers the screen.
    bool Showing() const { return showing_; }
    // The kind showing; meaningful while Showing().
    AdKind Kind() const { return kind_; }
    // Seconds until the rewarded video grants its reward; 0 once granted, and for other kinds.
    double CountdownRemaining() const { return remaining_; }
    bool RewardGranted() const { return granted_; }
    // What AdCloseButton does: ends the ad at once; its closed event follows through the main-thread
    // queue. Before the countdown ends no reward is granted. Nothing happens when no ad shows.
    void Close();

    // A banner strip is up at the bottom of the screen: a shown banner that has loaded.
    bool BannerVisible() const { return !banners_.empty(); }

    // Fires after every change above (open, countdown second, reward, close, banner).
    Subject<Unit>& OnChanged() { return changed_; }

    // --- for the ad objects ---
    struct Hooks {
        std::function<void()> rewarded;  // posted when the countdown ends (rewarded video only)
        std::function<void()> closed;    // posted when the ad is closed
    };
    // Covers the screen with `owner`'s ad. False, changing nothing, while another full-screen ad
    // shows or when no runtime exists. Pauses game time when MobileAds asks for it.
    bool Open(AdKind kind, const void* owner, Hooks hooks);
    // Takes `owner`'s ad down without any event (the ad object was destroyed).
    void Withdraw(const void* owner);
    // Runs the countdown by `seconds`; the network's frame job calls it each frame.
    void Advance(double seconds);
    void SetBannerVisible(const void* owner, bool visible);
    // Forgets everything without events; touches the runtime only when it is still alive.
    void Abandon(bool runtimeAlive);

private:
    friend class ServiceTable;  // one per runtime, made by its services
    AdOverlay() = default;
    void TakeDown(bool runtimeAlive);

    bool showing_ = false;
    AdKind kind_ = AdKind::Interstitial;
    const void* owner_ = nullptr;
    Hooks hooks_;
    double remaining_ = 0.0;
    bool granted_ = false;
    bool pausedTime_ = false;
    long long openedFrame_ = -1;
    std::vector<const void*> banners_;
    Subject<Unit> changed_;
};

}  // namespace engine
