#pragma once
// The game's ads controller: one per running game on the object "RewardAds", kept across scene loads.
// It keeps a rewarded video, an interstitial and the bottom banner loaded, retrying failed loads
// once the network is back, and raises RewardHandler when a video grants its reward.
//
// Set-up: a scene recipe calls CreateObject(&scene) in a scene that is loaded before the first
// main-menu load (the start scene), so the controller has started and its banner view exists when
// the main menu asks for it. Nothing else: the ad identifiers come from GameDocument, and the ads
// client draws its own overlays (it needs the app's Input and UISystem, as every panel does).
// Loading that scene again is harmless: the newcomer removes itself before it starts.
#include <memory>
#include <vector>

#include "engine/ads/AdRequest.hpp"
#include "engine/ads/BannerView.hpp"
#include "engine/ads/InterstitialAd.hpp"
#include "engine/ads/RewardBasedVideoAd.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Disposable.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {
class Scene;
}

namespace Tarvel {

class RewardAds : public engine::Component {
public:
    static constexpr const char* kObjectName = "RewardAds";

    RewardAds();
    ~RewardAds() override;

    // The running game's rewarded video (the runtime's); null until the controller has started.
    engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    // True only while the reward is being delivered; its consumer sets it back to false.
    engine::BoolReactiveProperty RewardHandler{false};
    // The current interstitial; replaced at every new request, null before the start.
    std::unique_ptr<engine::InterstitialAd> interstitialAd;

    // Fires when a rewarded video shown by Show() ends without its reward (closed early, by its
    // close button or the back key), so the offer that asked for it can move on.
    engine::Subject<engine::Unit> RewardMissed;

    // Each shows its ad when one is loaded and otherwise does nothing. Show() answers whether the
    // video is now on screen.
    bool Show();
    void ShowInterstitialAds();
    void ShowBanner();

    // The controller on the active object named "RewardAds", or null.
    static RewardAds* Find();
    // Makes an object "RewardAds" (in `scene`, else the scene being built or the active one)
    // carrying a controller; for scene recipes and tests.
    static RewardAds* CreateObject(engine::Scene* scene = nullptr);

    void Awake() override;
    void Start() override;

private:
    void RequestBanner();
    engine::AdRequest CreateAdRequest() const;
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    engine::Task _waitConnectInterstitialAds();
    engine::Task _waitConnectReward();
    engine::Task _waitConnectBanner();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const engine::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const engine::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    void InterstitialAd_OnAdLoaded();
    void InterstitialAd_OnAdFailedToLoad(const engine::AdFailedToLoadEventArgs& args);
    void InterstitialAd_OnAdOpening();
    void InterstitialAd_OnAdClosed();
    void InterstitialAd_OnAdLeavingApplication();

    void BannerView_OnAdLoaded();
    void BannerView_OnAdFailedToLoad(const engine::AdFailedToLoadEventArgs& args);

    // The live controller and the rewarded video's handlers, set once per runtime (the video is
    // the runtime's, and outlives any one controller).
    struct PerRun {
        engine::Ref<RewardAds> instance;
        bool rewardBasedEventHandlersSet = false;
        std::vector<engine::Disposable> rewardBasedSubscriptions;
    };
    static PerRun& Run();

    engine::AdRequest adRequest;
    std::unique_ptr<engine::BannerView> bannerView;
    // Declared after the ad objects so they end before the objects they listen to.
    std::vector<engine::Disposable> interstitialSubscriptions;
    std::vector<engine::Disposable> bannerSubscriptions;
    bool removedAsDuplicate = false;
    // Between a Show() that put the video on screen and its closed event: no reward yet.
    bool awaitingReward = false;
};

}  // namespace Tarvel
