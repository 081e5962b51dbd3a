#pragma once
// Draws the ads client's overlay with the UI toolkit: the full-screen ad ("Advertisement", the
// rewarded video's countdown, AdCloseButton) on a modal top-most canvas that the back key closes
// as AdCloseButton does, and the banner strip
// across the bottom. It follows AdOverlay and lives in the persistent scene, one per runtime.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;
class Text;

class AdOverlayView : public Component {
public:
    static constexpr int kScreenSortOrder = 30000;
    static constexpr int kBannerSortOrder = 10000;
    static constexpr float kBannerHeight = 150.0f;  // reference units

    // Makes the view in the current runtime when it has none yet.
    static void Ensure();

    void Awake() override;
    void OnDestroy() override;

private:
    void Sync();
    void BuildScreen();
    void UpdateCountdown();

    Ref<SceneObject> screen_;
    Ref<SceneObject> banner_;
    Ref<Text> countdown_;
};

}  // namespace engine
