/*
 * Keeps the ad canvases on screen in step with AdOverlay. Awake subscribes to its change event,
 * and each change runs Sync, which compares the overlay's state with the canvases held in screen_
 * and banner_ and builds or destroys whichever differs. Closing takes the same path: the close
 * button and the back key only call AdOverlay::Close, and the canvas goes once Sync finds that no
 * ad is showing.
 */
#include "engine/ads/AdOverlayView.hpp"

#include <cmath>
#include <string>

#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/OverlayWidgets.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

const Color kShade{0.05f, 0.05f, 0.08f, 0.96f};
const Color kCard{0.16f, 0.18f, 0.24f, 1.0f};
const Color kAccent{0.95f, 0.62f, 0.12f, 1.0f};
const Color kWhite{1, 1, 1, 1};
const Color kGrey{0.7f, 0.72f, 0.78f, 1};

std::string CountdownText(const AdOverlay& overlay) {
    if (overlay.Kind() != AdKind::Rewarded) return "";
    if (overlay.RewardGranted()) return "Reward granted";
    // Rounds up, so 4.2 seconds left reads "5 s". The small subtraction absorbs floating-point
    // error: 3.0000001 reads "3 s", not "4 s".
    const int seconds = static_cast<int>(std::ceil(overlay.CountdownRemaining() - 1e-6));
    return "Reward in " + std::to_string(seconds) + " s";
}

}  // namespace

void AdOverlayView::Ensure() {
    OverlayWidgets::EnsureView("AdOverlay", [](SceneObject& o) { o.AddComponent<AdOverlayView>(); });
}

// Syncs once directly after subscribing, because an ad or banner may already be up with no further
// change due.
void AdOverlayView::Awake() {
    Keep(AdOverlay::Get().OnChanged().Subscribe([this](const Unit&) { Sync(); }));
    Sync();
}

// The canvases are separate objects in the persistent scene, not children of this one, so they are
// destroyed explicitly.
void AdOverlayView::OnDestroy() {
    if (screen_) Objects::Destroy(screen_.Get());
    if (banner_) Objects::Destroy(banner_.Get());
}

void AdOverlayView::Sync() {
    const AdOverlay& overlay = AdOverlay::Get();
    if (overlay.Showing() && !screen_) BuildScreen();
    if (!overlay.Showing() && screen_) {
        Objects::Destroy(screen_.Get());
        screen_.Reset();
        countdown_.Reset();
    }
    if (screen_) UpdateCountdown();

    if (overlay.BannerVisible() && !banner_) {
        Objects::BeginConstruction();
        SceneObject* canvas = OverlayWidgets::MakeCanvas("AdBanner", kBannerSortOrder, false);
        // Anchored to the bottom edge, full width, fixed height.
        Image* strip = OverlayWidgets::MakePanel(canvas, "AdBannerStrip", kCard, {0, 0}, {1, 0});
        strip->raycastTarget = false;
        // MakePanel gave the strip zero height, both anchors being on the bottom edge. The
        // negative top inset pushes its upper edge outwards: 0 - (-150) makes it 150 units high.
        strip->Object().GetComponent<RectTransform>()->Stretch({0, 0}, {1, 0}, {0, 0}, {0, -kBannerHeight});
        OverlayWidgets::MakeLabel(&strip->Object(), "AdBannerText", "Advertisement", 56.0f, {0.5f, 0.5f},
                                  {0, 0}, {1000, kBannerHeight}, kGrey);
        Objects::EndConstruction();
        banner_ = Ref<SceneObject>(canvas);
    }
    if (!overlay.BannerVisible() && banner_) {
        Objects::Destroy(banner_.Get());
        banner_.Reset();
    }
}

void AdOverlayView::BuildScreen() {
    Objects::BeginConstruction();
    // The back key ends the ad as AdCloseButton does (a rewarded video cut short grants nothing).
    SceneObject* canvas =
        OverlayWidgets::MakeCanvas("AdScreen", kScreenSortOrder, true, [] { AdOverlay::Get().Close(); });
    Image* shade = OverlayWidgets::MakePanel(canvas, "AdShade", kShade, {0, 0}, {1, 1});
    Image* card =
        OverlayWidgets::MakePanel(&shade->Object(), "AdCard", kCard, {0.08f, 0.25f}, {0.92f, 0.75f});
    card->shape = Image::Shape::RoundedRect;
    card->raycastTarget = false;
    OverlayWidgets::MakeLabel(&card->Object(), "AdTitle", "Advertisement", 96.0f, {0.5f, 0.75f}, {0, 0},
                              {900, 140}, kWhite);
    countdown_ =
        Ref<Text>(OverlayWidgets::MakeLabel(&card->Object(), "AdCountdown", CountdownText(AdOverlay::Get()),
                                            64.0f, {0.5f, 0.4f}, {0, 0}, {900, 120}, kAccent));
    // Parented to the shade, not the card, so it sits in the screen's top right corner. With its
    // centre 110 units in and a half-size of 70, it leaves a 40 unit margin.
    OverlayWidgets::MakeButton(&shade->Object(), "AdCloseButton", "X", {1, 1}, {-110, -110}, {140, 140},
                               {0.35f, 0.35f, 0.4f, 1}, [] { AdOverlay::Get().Close(); });
    Objects::EndConstruction();
    screen_ = Ref<SceneObject>(canvas);
}

// Changes to the banner land here too, so the text is set only when it differs.
void AdOverlayView::UpdateCountdown() {
    if (!countdown_) return;
    const std::string text = CountdownText(AdOverlay::Get());
    if (countdown_->GetText() != text) countdown_->SetText(text);
}

}  // namespace engine
