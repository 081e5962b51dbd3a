#pragma once
// The UI's system: register it after Input and before TouchGestures. Each frame it reads Input's
// pointer events and delivers them to the handlers on the top-most raycast target (a visible
// modal canvas takes them all, and holds Input's modal while it shows), sends wheel turns to the
// scroll handler under the mouse, raises the back-button event on the back key (or, while a modal
// canvas shows, runs that canvas's back handler instead; trace `back_to_overlay` {canvas, handled}),
// and draws the canvases as one Renderer overlay. The UI never consumes a pointer event: touch gestures see
// every touch whether or not it landed on the UI.
// Its script command, `click NAME`, is in UiCommands.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "engine/ui/CanvasWalker.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace engine {

class Renderer;
class RendererPainter;
class SceneObject;
class UiPainter;

class UISystem : public System {
public:
    // Cancel: the finger is gone as with Up, but nothing it pressed is clicked.
    enum class PointerType { Down, Move, Up, Cancel };
    // The order of the UI's overlay among the renderer's overlays.
    static constexpr int kOverlayOrder = 100;
    // Pixels a pressed pointer moves before a drag starts.
    static constexpr float kDragThreshold = 10.0f;

    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    static UISystem* Current();

    void ProcessInput() override;
    void LateUpdate() override;

    // The same path Input's events take (tests and tools may feed it directly). Top-left pixels.
    void HandlePointer(int finger, PointerType type, Vec2 topLeftPx);
    // Wheel steps at a position: y > 0 scrolls towards the start of a list.
    void HandleScroll(Vec2 topLeftPx, Vec2 steps);

    // The top-most raycast target under a point, or null (only the top modal canvas counts while one shows).
    SceneObject* Raycast(Vec2 topLeftPx) const;
    bool PointerOverUi(Vec2 topLeftPx) const { return Raycast(topLeftPx) != nullptr; }
    // The screen centre of an active UI object under a visible canvas, or false.
    static bool ScreenCentreOf(const SceneObject& object, Vec2* topLeftPx);

    // Draws every visible canvas with `painter` (the overlay does this with the renderer).
    static void PaintAll(UiPainter& painter);

private:
    struct Finger {
        Ref<SceneObject> press, click, drag;
        Vec2 pressPos{}, lastPos{};
        bool dragging = false;
        bool eligibleForClick = false;
    };
    struct FingerSlot {
        int id = 0;
        bool down = false;
        Finger finger;
    };
    PointerEventData MakeEvent(int finger, const Finger& f, Vec2 pos) const;
    FingerSlot* FindFinger(int finger);
    void Down(int finger, Vec2 pos);
    void Move(int finger, Vec2 pos);
    void Up(int finger, Vec2 pos, bool cancelled = false);
    void Back();
    void SyncModal();
    void SyncOverlay();

    // Slots are reused, never removed: a press allocates nothing once warm, and a handler that
    // presses or lifts another finger leaves the finger being handled where it is.
    std::deque<FingerSlot> fingers_;
    // Scratch for Raycast, kept between calls so that a press allocates nothing.
    mutable std::vector<Canvas*> rayRoots_;
    bool modalHeld_ = false;
    Renderer* overlayRenderer_ = nullptr;
    int overlayId_ = 0;
    std::unique_ptr<RendererPainter> painter_;
    std::vector<UiDrawItem> paintItems_;  // PaintAll's, kept between frames
    std::vector<Canvas*> paintRoots_;
    bool painting_ = false;
};

}  // namespace engine
