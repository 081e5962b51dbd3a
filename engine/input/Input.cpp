/*
 * Turns SDL events and injected input into one frame's pointer events, wheel steps and back
 * presses. Both sources append Raw records to queue_; ProcessInput polls SDL, swaps the queue out
 * and hands each record to tap_, if set, and then to Apply, which updates pressed_ and positions_
 * and fills events_. An injected press therefore shows in the state once ProcessInput has run,
 * while RestoreHeld writes the state directly. Positions are kept in pixels from the top left and
 * flipped for PointerPosition and the events.
 */
#include "engine/input/Input.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Systems.hpp"
#include "engine/input/TextEntry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

Input::Input() {
    // Without a runtime the object still works when used directly, but Current does not find it.
    if (HasRuntime()) Systems::Provide(this);
}

Input::~Input() {
    if (HasRuntime()) Systems::Withdraw(this);
}

Input* Input::Current() {
    return HasRuntime() ? Systems::Find<Input>() : nullptr;
}

Vec2 Input::ToBottomLeft(Vec2 p) {
    return Screen::FlipY(p);
}

Vec2 Input::PointerPosition() const {
    return PointerPosition(0);
}

Vec2 Input::PointerPosition(int finger) const {
    return ToBottomLeft(FingerPosition(finger));
}

bool Input::FingerPressed(int finger) const {
    auto it = pressed_.find(finger);
    return it != pressed_.end() && it->second;
}

Vec2 Input::FingerPosition(int finger) const {
    auto it = positions_.find(finger);
    return it == positions_.end() ? Vec2{} : it->second;
}

void Input::PushModal(const void* owner) {
    modals_.push_back(owner);
}

void Input::PopModal(const void* owner) {
    // Searches from the newest, so an owner pushed twice loses its latest entry: A, B, A becomes
    // A, B. The next iterator's base is the forward iterator to the element found.
    auto it = std::find(modals_.rbegin(), modals_.rend(), owner);
    if (it != modals_.rend()) modals_.erase(std::next(it).base());
}

void Input::InjectDown(int finger, Vec2 p) {
    queue_.push_back({Raw::Down, finger, p, true});
}
void Input::InjectMove(int finger, Vec2 p) {
    queue_.push_back({Raw::Move, finger, p, true});
}
void Input::InjectUp(int finger) {
    // Carries no position, so the finger lifts where it was last seen.
    queue_.push_back({Raw::Up, finger, {}, false});
}
void Input::InjectUp(int finger, Vec2 p) {
    queue_.push_back({Raw::Up, finger, p, true});
}
void Input::InjectCancel(int finger) {
    queue_.push_back({Raw::Cancel, finger, {}, false});
}
void Input::CancelHeld() {
    // Held once what is queued so far has been applied.
    std::map<int, bool> held = pressed_;
    // Plays the queue's presses and lifts over a copy of the state. With finger 0 held and "up 0,
    // down 1" queued, only finger 1 is cancelled, and its cancel lands behind its press.
    for (const Raw& r : queue_) {
        if (r.finger < 0) continue;
        if (r.kind == Raw::Down) held[r.finger] = true;
        if (r.kind == Raw::Up || r.kind == Raw::Cancel) held[r.finger] = false;
    }
    for (const auto& [finger, down] : held)
        if (down) InjectCancel(finger);
}

void Input::InjectBack() {
    queue_.push_back({Raw::Back, 0, {}, false});
}
void Input::InjectWheel(Vec2 p, Vec2 steps) {
    queue_.push_back({Raw::Wheel, 0, p, true, steps});
}

void Input::ProcessInput() {
    // Events, wheel steps and flags last until the next call; pressed_ and positions_ carry over
    // from frame to frame.
    events_.clear();
    wheel_.clear();
    wentDown_ = wentUp_ = backPressed_ = false;
    // Polled before the swap below, so that SDL's events are applied in this same frame.
    if (pollSdl_ && SDL_WasInit(SDL_INIT_VIDEO)) PollSdl();
    // Swapped with a kept buffer: what handlers inject now waits for the next frame, and neither
    // vector gives its memory up.
    work_.clear();
    work_.swap(queue_);
    for (const Raw& r : work_) {
        if (tap_) tap_->OnRaw(r);
        Apply(r);
    }
    work_.clear();
}

void Input::HeldFingers(std::vector<std::pair<int, Vec2>>& out) const {
    out.clear();
    for (const auto& [finger, down] : pressed_) {
        if (down) out.emplace_back(finger, FingerPosition(finger));
    }
}

// Sets the finger as held without a Down event or wentDown_. Its next move is then reported as a
// drag and its lift as an Up, as if the press had been seen earlier.
void Input::RestoreHeld(int finger, Vec2 topLeftPx) {
    if (finger < 0) return;
    pressed_[finger] = true;
    positions_[finger] = topLeftPx;
}

// Translate uses the mark up at the touch's lift, queueing a Cancel in place of an Up.
void Input::MarkTouchCancelled(std::int64_t touchId) {
    if (std::find(cancelledTouches_.begin(), cancelledTouches_.end(), touchId) == cancelledTouches_.end())
        cancelledTouches_.push_back(touchId);
}

void Input::PollSdl() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!sdlPointer_ && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
            // With SDL's pointer input off, the back key quits at once instead of queueing a Back
            // among the injected input.
            const bool back = e.type == SDL_KEYDOWN &&
                              (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK);
            if (back && HasRuntime()) Application::Quit();
            continue;
        }
        Translate(e);
    }
}

// Gives a new touch the lowest number that is neither mapped nor pressed. A lift drops its mapping
// when queued, but pressed_ changes only in Apply: if the touch on finger 0 lifts and another
// lands in the same poll, the new one gets 1. A move or lift of an unknown touch gets -1 and is
// dropped.
int Input::FingerFor(std::int64_t touchId, bool allocate) {
    auto it = touchFingers_.find(touchId);
    if (it != touchFingers_.end()) return it->second;
    if (!allocate) return -1;
    int f = 0;
    auto used = [&](int k) {
        if (FingerPressed(k)) return true;
        for (auto& [id, finger] : touchFingers_) {
            if (finger == k) return true;
        }
        return false;
    };
    while (used(f)) ++f;
    touchFingers_[touchId] = f;
    return f;
}

void Input::Translate(const SDL_Event& e) {
    Renderer* renderer = Renderer::Current();
    // Mouse positions come in window units and need this scale; finger positions come as fractions
    // of the window and are multiplied by the screen size in pixels.
    const Vec2 scale = renderer ? renderer->WindowToPixelScale() : Vec2{1, 1};
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    switch (e.type) {
        case SDL_QUIT:
            if (HasRuntime()) Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            // A window that is not the player's any more ends the drag without a fling: the
            // button's release would go elsewhere. A replay's window plays recorded input alone.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && sdlPointer_) CancelHeld();
            if (renderer) renderer->HandleEvent(e);
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (renderer) renderer->HandleEvent(e);
            break;
        case SDL_TEXTINPUT:
            if (TextEntry::Current().Active()) TextEntry::Current().Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Comes before the repeat check, so a held Backspace goes on erasing while a held
            // Enter submits once. Other keys, Escape among them, go on to the code below.
            if (TextEntry::Current().Active()) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    TextEntry::Current().Erase();
                    break;
                }
                if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && !e.key.repeat) {
                    TextEntry::Current().Submit();
                    break;
                }
            }
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                queue_.push_back({Raw::Back, 0, {}, false});
            } else if (renderer) {
                renderer->HandleEvent(e);
            }
            break;
        // Touches also arrive as synthetic mouse events; the finger events already count them.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Raw::Down : Raw::Up,
                              0,
                              {e.button.x * scale.x, e.button.y * scale.y},
                              true});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mousePx_ = {e.motion.x * scale.x, e.motion.y * scale.y};
            queue_.push_back({Raw::Move, 0, mousePx_, true});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            // Older SDL gives no position with the wheel; the last mouse motion's is used there.
            mousePx_ = {e.wheel.mouseX * scale.x, e.wheel.mouseY * scale.y};
#endif
            // SDL reports reversed scrolling with its signs swapped; this turns them back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const Vec2 steps{static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip};
            if (steps.x != 0 || steps.y != 0) queue_.push_back({Raw::Wheel, 0, mousePx_, true, steps});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A mark is for the lift of the touch it names: a press, or the lift, ends it.
            const auto mark =
                std::find(cancelledTouches_.begin(), cancelledTouches_.end(), e.tfinger.fingerId);
            const bool cancelled = mark != cancelledTouches_.end() && e.type == SDL_FINGERUP;
            if (mark != cancelledTouches_.end() && e.type != SDL_FINGERMOTION) cancelledTouches_.erase(mark);
            const int f = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (f < 0) break;
            const Vec2 p{e.tfinger.x * w, e.tfinger.y * h};
            const Raw::Kind kind = e.type == SDL_FINGERDOWN ? Raw::Down
                                   : cancelled              ? Raw::Cancel
                                   : e.type == SDL_FINGERUP ? Raw::Up
                                                            : Raw::Move;
            queue_.push_back({kind, f, p, true});
            if (e.type == SDL_FINGERUP) touchFingers_.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

void Input::Apply(const Raw& r) {
    if (r.kind == Raw::Back) {
        backPressed_ = true;
        // Subscribers are called here, in the middle of the queue; pointer events are only
        // gathered in events_.
        onBack_.OnNext(Unit{});
        return;
    }
    if (r.kind == Raw::Wheel) {
        wheel_.push_back({r.pos, r.steps});
        return;
    }
    if (r.finger < 0) return;
    const bool wasPressed = FingerPressed(r.finger);
    // Stored even when the finger is not pressed, so a hovering mouse moves PointerPosition though
    // it adds no event.
    if (r.hasPos) positions_[r.finger] = r.pos;
    const Vec2 at = FingerPosition(r.finger);
    PointerEvent ev{r.finger, PointerEvent::Move, at, ToBottomLeft(at)};
    switch (r.kind) {
        case Raw::Down:
            if (wasPressed) break;  // a second press of a held finger only moves it
            pressed_[r.finger] = true;
            ev.type = PointerEvent::Down;
            // Separate from wentUp_, so a tap that starts and ends within one frame sets both
            // flags.
            if (r.finger == 0) wentDown_ = true;
            break;
        case Raw::Up:
        case Raw::Cancel:
            // A lift of a finger that is not held is dropped, so a Cancel followed by the real Up
            // gives a single Up event.
            if (!wasPressed) return;
            pressed_[r.finger] = false;
            ev.type = PointerEvent::Up;
            // A cancel still arrives as an Up, so the press is always closed; this flag tells the
            // two apart.
            ev.cancelled = r.kind == Raw::Cancel;
            if (r.finger == 0) wentUp_ = true;
            break;
        default:
            break;
    }
    if (ev.type == PointerEvent::Move && !wasPressed) return;
    events_.push_back(ev);
}

}  // namespace engine
