/*
 * Keeps a rewarded video, an interstitial and a banner loaded through one controller that survives
 * scene changes. Start requests all three; a failed load starts a task that waits for the network
 * and requests again. Show only begins a video, and its outcome arrives later through
 * RewardHandler or RewardMissed. The controller owns the banner and interstitial along with their
 * subscriptions, while the rewarded video is a shared engine instance whose handlers are
 * subscribed once per run and reach the controller through Run().instance.
 */
#include "services/RewardAds.hpp"

#include "core/GameDocument.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"

namespace Tarvel {

namespace {
// The tasks wait this long before each network check, the first included, so a load that fails
// while online is not repeated at once in a tight loop.
constexpr double kRetrySeconds = 1.0;
}

RewardAds::RewardAds() {
    RewardHandler.SetTraceName("RewardHandler");
}

RewardAds::~RewardAds() = default;

// Gives null when there is no runtime or no object of that name, so callers must test the result.
RewardAds* RewardAds::Find() {
    if (!engine::HasRuntime()) return nullptr;
    engine::SceneObject* holder = engine::Objects::Find(kObjectName);
    return holder ? holder->GetComponent<RewardAds>() : nullptr;
}

RewardAds* RewardAds::CreateObject(engine::Scene* scene) {
    engine::SceneObject* holder = engine::Objects::Create(kObjectName, scene);
    return holder->AddComponent<RewardAds>();
}

// State shared by all controllers of one run: the live instance, and the rewarded video's
// subscriptions with the flag that says they exist.
RewardAds::PerRun& RewardAds::Run() {
    return engine::Services::Get<PerRun>();
}

void RewardAds::Awake() {
    engine::Ref<RewardAds>& instance = Run().instance;
    // The first controller claims the slot and a later one removes itself. Once the slot is empty
    // again, a new controller can claim it.
    if (instance && instance.Get() != this) {
        // The whole object goes, so a lookup by name never lands on a holder without a controller.
        removedAsDuplicate = true;
        engine::Objects::Destroy(&Object());
        return;
    }
    instance = this;
    engine::Objects::DontDestroyOnLoad(&Object());
}

void RewardAds::Start() {
    // Without this, a duplicate whose Start still ran after Awake would request a second set of
    // ads.
    if (removedAsDuplicate) return;
    engine::MobileAds::SetPauseWhileFullScreen(true);
    engine::MobileAds::Initialize(GameDocument::GetAppID());
    CreateAndLoadRewardedAd();
    RequestInterstitial();
    RequestBanner();
}

// True means a video went up and awaitingReward is set. That flag then lasts until the reward
// event clears it, or until the close event finds it still set and reports a missed reward. On
// false, the caller should expect neither outcome.
bool RewardAds::Show() {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return false;
    rewardBasedVideo->Show();
    // A shown video is no longer loaded; still loaded means it could not cover the screen.
    awaitingReward = !rewardBasedVideo->IsLoaded();
    return awaitingReward;
}

void RewardAds::ShowInterstitialAds() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void RewardAds::ShowBanner() {
    if (bannerView) bannerView->Show();
}

engine::AdRequest RewardAds::CreateAdRequest() const {
    return engine::AdRequest::Builder().Build();
}

void RewardAds::RequestBanner() {
    // The old view's subscriptions go before the view itself, then both are replaced. On the first
    // call there is nothing to drop.
    bannerSubscriptions.clear();
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_unique<engine::BannerView>(
        GameDocument::GetAdUnitID(), engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    bannerView->LoadAd(CreateAdRequest());
    bannerSubscriptions.push_back(
        bannerView->OnAdLoaded().Subscribe([this](const engine::Unit&) { BannerView_OnAdLoaded(); }));
    bannerSubscriptions.push_back(bannerView->OnAdFailedToLoad().Subscribe(
        [this](const engine::AdFailedToLoadEventArgs& a) { BannerView_OnAdFailedToLoad(a); }));
}

void RewardAds::RequestInterstitial() {
    interstitialSubscriptions.clear();
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = std::make_unique<engine::InterstitialAd>(GameDocument::GetFullAdUnitID());
    engine::InterstitialAd& ad = *interstitialAd;
    interstitialSubscriptions.push_back(
        ad.OnAdLoaded().Subscribe([this](const engine::Unit&) { InterstitialAd_OnAdLoaded(); }));
    interstitialSubscriptions.push_back(ad.OnAdFailedToLoad().Subscribe(
        [this](const engine::AdFailedToLoadEventArgs& a) { InterstitialAd_OnAdFailedToLoad(a); }));
    interstitialSubscriptions.push_back(
        ad.OnAdOpening().Subscribe([this](const engine::Unit&) { InterstitialAd_OnAdOpening(); }));
    interstitialSubscriptions.push_back(
        ad.OnAdClosed().Subscribe([this](const engine::Unit&) { InterstitialAd_OnAdClosed(); }));
    interstitialSubscriptions.push_back(ad.OnAdLeavingApplication().Subscribe(
        [this](const engine::Unit&) { InterstitialAd_OnAdLeavingApplication(); }));
    // Loading comes after all the subscriptions, so even a result reported during this call
    // reaches its handler.
    ad.LoadAd(CreateAdRequest());
}

// Runs from Start and again from each retry. The flag in PerRun makes later calls skip the
// subscriptions; without it every retry would add another set, and one reward would be handled
// several times.
void RewardAds::CreateAndLoadRewardedAd() {
    rewardBasedVideo = &engine::RewardBasedVideoAd::Instance();
    // Kept in a member because the close handler loads the next video with the same request.
    adRequest = CreateAdRequest();
    if (!Run().rewardBasedEventHandlersSet) {
        // The video outlives any one controller, so its handlers reach whichever controller is live.
        auto live = [](auto member) {
            // The controller is looked up when the event fires, not when the handler is
            // subscribed. No `this` is captured that could dangle, and with no live controller the
            // event is dropped.
            return [member](const auto& arg) {
                if (RewardAds* self = Run().instance.Get()) member(*self, arg);
            };
        };
        engine::RewardBasedVideoAd& v = *rewardBasedVideo;
        auto& subs = Run().rewardBasedSubscriptions;
        subs.push_back(v.OnAdLoaded().Subscribe(
            live([](RewardAds& s, const engine::Unit&) { s.HandleRewardBasedVideoLoaded(); })));
        subs.push_back(
            v.OnAdFailedToLoad().Subscribe(live([](RewardAds& s, const engine::AdFailedToLoadEventArgs& a) {
                s.HandleRewardBasedVideoFailedToLoad(a);
            })));
        subs.push_back(v.OnAdOpening().Subscribe(
            live([](RewardAds& s, const engine::Unit&) { s.HandleRewardBasedVideoOpened(); })));
        subs.push_back(v.OnAdStarted().Subscribe(
            live([](RewardAds& s, const engine::Unit&) { s.HandleRewardBasedVideoStarted(); })));
        subs.push_back(v.OnAdRewarded().Subscribe(
            live([](RewardAds& s, const engine::Reward& r) { s.HandleRewardBasedVideoRewarded(r); })));
        subs.push_back(v.OnAdClosed().Subscribe(
            live([](RewardAds& s, const engine::Unit&) { s.HandleRewardBasedVideoClosed(); })));
        subs.push_back(v.OnAdLeavingApplication().Subscribe(
            live([](RewardAds& s, const engine::Unit&) { s.HandleRewardBasedVideoLeftApplication(); })));
        Run().rewardBasedEventHandlersSet = true;
    }
    rewardBasedVideo->LoadAd(adRequest, GameDocument::GetRewardAdUnitID());
}

// Ends after one request; if that load fails too, its failure handler starts a new task. With the
// network back after 2.5 seconds, the checks at about 1 and 2 seconds find nothing and the one at
// 3 sends the request.
engine::Task RewardAds::_waitConnectInterstitialAds() {
    for (;;) {
        co_await engine::Wait(kRetrySeconds);
        if (engine::Application::NetworkReachable()) {
            RequestInterstitial();
            co_return;
        }
    }
}

engine::Task RewardAds::_waitConnectBanner() {
    for (;;) {
        co_await engine::Wait(kRetrySeconds);
        if (engine::Application::NetworkReachable()) {
            // The same view again: a show asked for earlier draws the strip once this load fills.
            if (bannerView && !bannerView->Destroyed()) bannerView->LoadAd(CreateAdRequest());
            co_return;
        }
    }
}

engine::Task RewardAds::_waitConnectReward() {
    for (;;) {
        co_await engine::Wait(kRetrySeconds);
        if (engine::Application::NetworkReachable()) {
            CreateAndLoadRewardedAd();
            co_return;
        }
    }
}

void RewardAds::HandleRewardBasedVideoLoaded() {}

void RewardAds::HandleRewardBasedVideoFailedToLoad(const engine::AdFailedToLoadEventArgs& /*args*/) {
    StartTask(_waitConnectReward());
}

void RewardAds::HandleRewardBasedVideoOpened() {}

void RewardAds::HandleRewardBasedVideoStarted() {}

void RewardAds::HandleRewardBasedVideoRewarded(const engine::Reward& /*reward*/) {
    // Cleared here so that a close event after the reward does not also count as a missed one.
    awaitingReward = false;
    RewardHandler = true;
    StartTask(_waitConnectReward());
}

// A player who leaves early gets no reward event, so awaitingReward is still true from Show and
// RewardMissed fires. After an earned reward it is already false and only the reload below
// remains.
void RewardAds::HandleRewardBasedVideoClosed() {
    if (awaitingReward) {
        // Reset before notifying, so a subscriber that calls Show again from RewardMissed does not
        // have its new flag wiped.
        awaitingReward = false;
        RewardMissed.OnNext(engine::Unit{});
    }
    // The check avoids requesting another video when one is already loaded.
    if (rewardBasedVideo && !rewardBasedVideo->IsLoaded())
        rewardBasedVideo->LoadAd(adRequest, GameDocument::GetRewardAdUnitID());
}

void RewardAds::HandleRewardBasedVideoLeftApplication() {}

void RewardAds::InterstitialAd_OnAdLoaded() {}

void RewardAds::InterstitialAd_OnAdFailedToLoad(const engine::AdFailedToLoadEventArgs& /*args*/) {
    StartTask(_waitConnectInterstitialAds());
}

void RewardAds::InterstitialAd_OnAdOpening() {}

void RewardAds::InterstitialAd_OnAdClosed() {
    // Reloads the same object, so its subscriptions stay valid; only a failed load goes through
    // RequestInterstitial and builds a new one.
    if (interstitialAd && !interstitialAd->IsLoaded()) interstitialAd->LoadAd(CreateAdRequest());
}

void RewardAds::InterstitialAd_OnAdLeavingApplication() {}

void RewardAds::BannerView_OnAdLoaded() {}

void RewardAds::BannerView_OnAdFailedToLoad(const engine::AdFailedToLoadEventArgs& /*args*/) {
    // The retry reloads the existing view instead of calling RequestBanner, which would replace
    // it.
    StartTask(_waitConnectBanner());
}

}  // namespace Tarvel
