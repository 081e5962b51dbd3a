/*
 * Holds the state of the one full-screen ad that can show at a time, and the list of owners with a
 * visible banner. Open stores the hooks and may pause the game, Advance counts a rewarded ad down,
 * and Close, Withdraw and Abandon end it through TakeDown. Only Close posts the closed hook. Hooks
 * wait in the application's queue, while the change event fires at once, after the fields are
 * updated.
 */
#include "engine/ads/AdOverlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ads/MobileAds.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Services.hpp"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr const char* kPauseReason = "ad";
}  // namespace

AdOverlay& AdOverlay::Get() {
    return Services::Get<AdOverlay>();
}

bool AdOverlay::Open(AdKind kind, const void* owner, Hooks hooks) {
    if (showing_ || !AdNetwork::EnsureRunning()) return false;
    showing_ = true;
    kind_ = kind;
    owner_ = owner;
    hooks_ = std::move(hooks);
    granted_ = false;
    remaining_ = kind == AdKind::Rewarded ? kRewardSeconds : 0.0;
    // The countdown starts with the next frame, not with what is left of this one.
    openedFrame_ = Time::Frame();
    // Remembered, so TakeDown lifts the pause only if this ad set it.
    pausedTime_ = MobileAds::PauseWhileFullScreen();
    if (pausedTime_) Time::SetPaused(kPauseReason, true);
    changed_.OnNext(Unit{});
    return true;
}

void AdOverlay::Close() {
    if (!showing_) return;
    // Copied first, because TakeDown clears the hooks.
    auto closed = hooks_.closed;
    TakeDown(true);
    if (closed) Application::Post(std::move(closed));
    changed_.OnNext(Unit{});
}

void AdOverlay::Withdraw(const void* owner) {
    if (!showing_ || owner_ != owner) return;
    TakeDown(HasRuntime());
    changed_.OnNext(Unit{});
}

void AdOverlay::Advance(double seconds) {
    // The granted flag keeps the reward to one per showing; the ad stays up until it is closed.
    if (!showing_ || kind_ != AdKind::Rewarded || granted_) return;
    if (Time::Frame() == openedFrame_) return;
    // Listeners hear only of whole-second changes: from 3.0, a step to 2.5 still rounds up to 3
    // and is silent, while 2.0 gives 2 and fires. The epsilon absorbs rounding error.
    const double before = std::ceil(remaining_ - kEpsilon);
    remaining_ = std::max(0.0, remaining_ - seconds);
    if (remaining_ <= kEpsilon) {
        remaining_ = 0.0;
        granted_ = true;
        if (hooks_.rewarded) Application::Post(hooks_.rewarded);
        changed_.OnNext(Unit{});
    } else if (std::ceil(remaining_ - kEpsilon) != before) {
        changed_.OnNext(Unit{});
    }
}

void AdOverlay::SetBannerVisible(const void* owner, bool visible) {
    const bool was = BannerVisible();
    auto it = std::find(banners_.begin(), banners_.end(), owner);
    if (visible && it == banners_.end()) banners_.push_back(owner);
    if (!visible && it != banners_.end()) banners_.erase(it);
    // Fires only when the first banner appears or the last one goes.
    if (was != BannerVisible()) changed_.OnNext(Unit{});
}

void AdOverlay::Abandon(bool runtimeAlive) {
    const bool hadSomething = showing_ || !banners_.empty();
    if (showing_) TakeDown(runtimeAlive);
    banners_.clear();
    if (hadSomething && runtimeAlive) changed_.OnNext(Unit{});
}

void AdOverlay::TakeDown(bool runtimeAlive) {
    if (pausedTime_ && runtimeAlive) Time::SetPaused(kPauseReason, false);
    showing_ = false;
    owner_ = nullptr;
    hooks_ = Hooks();
    remaining_ = 0.0;
    granted_ = false;
    pausedTime_ = false;
}

}  // namespace engine
