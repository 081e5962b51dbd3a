#pragma once
// Pointer, touch and back-key input. Mouse and the first touch finger drive the primary pointer
// (finger 0); further touch fingers raise their own events. SDL events and injected ones (scripts,
// autoplay) go through one queue that ProcessInput drains, so both behave the same.
// Raw events keep top-left pixels; PointerPosition and bottomLeftPx use the game's bottom-left.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/System.hpp"
#include "engine/rx/Subject.hpp"

union SDL_Event;

namespace engine {

struct PointerEvent {
    enum Type { Down, Move, Up };
    int finger = 0;
    Type type = Down;
    Vec2 topLeftPx;
    Vec2 bottomLeftPx;
    // An Up the system took away (the browser's touchcancel): the finger is gone, but nothing it
    // was doing is to happen (no fling, no click).
    bool cancelled = false;
};

// A mouse-wheel turn this frame: where the mouse was (top-left pixels) and the steps turned,
// y > 0 away from the user (towards the start of a list), x > 0 to the right.
struct WheelEvent {
    Vec2 topLeftPx;
    Vec2 steps;
    bool operator==(const WheelEvent&) const = default;
};

class Input : public System {
public:
    // One event as input queues it, SDL's and injected alike (top-left pixels): what a recorded
    // run keeps and a replay queues again.
    struct Raw {
        enum Kind { Down, Move, Up, Back, Wheel, Cancel } kind;
        int finger;
        Vec2 pos;
        bool hasPos;
        Vec2 steps{};
    };
    // Sees every event ProcessInput applies, in order; not owned.
    class Tap {
    public:
        virtual ~Tap() = default;
        virtual void OnRaw(const Raw& raw) = 0;
    };

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The live input system, or null.
    static Input* Current();

    void ProcessInput() override;

    // Primary pointer (finger 0), bottom-left pixels.
    Vec2 PointerPosition() const;
    // Any finger's last known position, bottom-left pixels.
    Vec2 PointerPosition(int finger) const;
    bool PointerPressed() const { return FingerPressed(0); }
    bool PointerWentDown() const { return wentDown_; }
    bool PointerWentUp() const { return wentUp_; }
    // Any finger; top-left pixels (the last known position).
    bool FingerPressed(int finger) const;
    Vec2 FingerPosition(int finger) const;

    // This frame's events in arrival order. Move events come only from pressed fingers.
    const std::vector<PointerEvent>& FrameEvents() const { return events_; }
    // This frame's wheel turns in arrival order.
    const std::vector<WheelEvent>& FrameWheel() const { return wheel_; }

    bool BackPressed() const { return backPressed_; }
    Subject<Unit>& OnBack() { return onBack_; }

    // While any owner holds a modal, touch gestures receive nothing.
    void PushModal(const void* owner);
    void PopModal(const void* owner);
    bool ModalActive() const { return !modals_.empty(); }

    // Queued like SDL events and handled in the next ProcessInput. Positions: top-left pixels.
    void InjectDown(int finger, Vec2 topLeftPx);
    void InjectMove(int finger, Vec2 topLeftPx);
    void InjectUp(int finger);
    void InjectUp(int finger, Vec2 topLeftPx);
    // The finger lifts as cancelled: an Up event with `cancelled` set.
    void InjectCancel(int finger);
    // Every finger held down (or pressed in the queue) lifts as cancelled: the window lost focus in
    // the middle of a drag, and what the drag was doing is dropped as a touchcancel drops it.
    void CancelHeld();
    void InjectBack();
    void InjectWheel(Vec2 topLeftPx, Vec2 steps);

    // Queued as it is, like the Inject calls above.
    void Inject(const Raw& raw) { queue_.push_back(raw); }
    void SetTap(Tap* tap) { tap_ = tap; }

    // The fingers held down and where (top-left pixels), in finger order.
    void HeldFingers(std::vector<std::pair<int, Vec2>>& out) const;
    // A finger held down from before, with no event: where a replayed run starts.
    void RestoreHeld(int finger, Vec2 topLeftPx);

    // The browser cancelled this touch (SDL's id for it): its coming SDL finger-up is a cancel.
    // SDL 2 reports a cancelled touch as an ordinary lift, so the host says so beforehand.
    void MarkTouchCancelled(std::int64_t touchId);

    // Whether ProcessInput polls SDL; on by default when SDL's video is up.
    void SetPollSdl(bool on) { pollSdl_ = on; }
    // Off, SDL's pointer, wheel and key events are dropped (the window's own still count) and the
    // back key quits: a window that shows a replay, which plays its recorded input alone.
    void SetSdlPointer(bool on) { sdlPointer_ = on; }

private:
    void PollSdl();
    void Translate(const SDL_Event& e);
    int FingerFor(std::int64_t touchId, bool allocate);
    void Apply(const Raw& raw);
    static Vec2 ToBottomLeft(Vec2 topLeft);

    std::vector<Raw> queue_;
    std::vector<Raw> work_;  // the queue being applied
    std::vector<PointerEvent> events_;
    std::vector<WheelEvent> wheel_;
    Vec2 mousePx_{};                 // top-left pixels, the mouse's last position pressed or not
    std::map<int, Vec2> positions_;  // top-left pixels, last known per finger
    std::map<int, bool> pressed_;
    std::map<std::int64_t, int> touchFingers_;
    std::vector<std::int64_t> cancelledTouches_;  // marked, their finger-up not yet polled
    std::vector<const void*> modals_;
    Subject<Unit> onBack_;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool backPressed_ = false;
    bool pollSdl_ = true;
    bool sdlPointer_ = true;
    Tap* tap_ = nullptr;
};

}  // namespace engine
