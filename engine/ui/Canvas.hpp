#pragma once
// The root of a piece of UI, laid out in a reference resolution of 1080x1920 (upright) or
// 1920x1080 (on a screen wider than high) and scaled to the screen so that the reference area
// always fits: the shorter side of the screen is at least 1080 units. Root canvases draw above the world in
// sort order, then creation order; inside a canvas, objects draw in hierarchy order. A nested canvas hides
// its subtree while disabled. A visible modal canvas takes every pointer event (full-screen overlays: ads,
// sign-in), and the device back key goes to the top-most one instead of raising the panel manager's
// back-button event.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiKind.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    Canvas();
    ~Canvas() override;

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    bool Modal() const { return modal_; }
    void SetModal(bool modal);
    // What the back key does while this is the top-most visible modal canvas: an overlay closes as
    // its close or cancel button would. Without a handler the key does nothing there.
    void SetBackHandler(std::function<void()> handler) { backHandler_ = std::move(handler); }
    bool HasBackHandler() const { return static_cast<bool>(backHandler_); }
    // Runs the back handler (on a copy: it may destroy this canvas). False when there is none.
    bool HandleBack();
    // Opacity of the whole subtree, 0 to 1 (panels fade with it).
    float Alpha() const { return alpha_; }
    void SetAlpha(float a);
    // While false the subtree still draws but takes no pointer events (a panel fading out).
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // No canvas above this one.
    bool IsRoot() const;
    Canvas* RootCanvas();
    // Enabled, active, and every canvas above it enabled too.
    bool Visible() const;

    // Pixels per reference unit for the current screen.
    static float ScaleFactor();
    static float ScaleFor(Vec2 screenPx);
    // The canvas area in reference units: at least 1080 by 1920 upright, or 1920 by 1080 on a
    // screen wider than high, one of them exactly.
    static Vec2 CanvasSize();
    // Canvas units (bottom-left, y up) to screen pixels (top-left, y down), and back.
    static UiRect ToScreen(const UiRect& canvasRect);
    static Vec2 ToCanvasPoint(Vec2 topLeftPx);

    // Every live canvas in creation order, and the root ones in draw order.
    static const std::vector<Canvas*>& All();
    static std::vector<Canvas*> RootsInDrawOrder();
    // The same into `out` (cleared first), for callers that keep a buffer from frame to frame.
    static void RootsInDrawOrder(std::vector<Canvas*>& out);
    // The visible modal root canvas drawn last, or null. Allocates nothing (asked every frame).
    static Canvas* TopModal();

private:
    int sortOrder_ = 0;
    bool modal_ = false;
    bool listed_ = false;  // made with a runtime, so listed with it
    float alpha_ = 1.0f;
    bool blocksRaycasts_ = true;
    std::function<void()> backHandler_;
    unsigned long long sequence_;
};

}  // namespace engine
