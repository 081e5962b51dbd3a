/*
 * Turns Input's pointer, wheel and back-key events into calls on scene objects, and paints the
 * canvases through a renderer overlay. Each pointer event goes through HandlePointer to Down, Move
 * or Up, which keep one slot per held finger; Raycast finds the object hit, HandlerObject climbs
 * to the nearest parent that handles the event, and Execute calls its components. ProcessInput
 * first matches the overlay and the modal hold to the current renderer and canvases, and the modal
 * hold is matched again after the events and in LateUpdate.
 */
#include "engine/ui/UISystem.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/automation/Trace.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Systems.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasWalker.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RendererPainter.hpp"
#include "engine/ui/UIManager.hpp"

namespace engine {

namespace {

// A disabled component does not count, so the search in HandlerObject goes on to the parents past
// an object whose only handler is switched off.
template <class I>
bool Handles(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `start` up through its parents that handles I.
template <class I>
SceneObject* HandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o;
         o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Object() : nullptr) {
        if (Handles<I>(*o)) return o;
    }
    return nullptr;
}

// Calls fn on each active component of obj that implements I. The targets are gathered as weak
// refs first, because a handler may add, remove or destroy components while the loop runs; each is
// checked again just before its call.
template <class I>
void Execute(SceneObject* obj, const std::function<void(I&)>& fn) {
    if (!obj || !obj->ActiveInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : obj->Components()) {
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
    }
}

Canvas* TopModal() {
    return Canvas::TopModal();
}

}  // namespace

UISystem::UISystem() {
    if (HasRuntime()) Systems::Provide(this);
}

UISystem::~UISystem() {
    // The overlay's callback captures this, so it must not outlive the system. The pointer is only
    // compared until it proves to be the current renderer.
    if (overlayRenderer_ && Renderer::Current() == overlayRenderer_)
        overlayRenderer_->RemoveOverlay(overlayId_);
    if (modalHeld_) {
        if (Input* in = Input::Current()) in->PopModal(this);
    }
    if (HasRuntime()) Systems::Withdraw(this);
}

UISystem* UISystem::Current() {
    return HasRuntime() ? Systems::Find<UISystem>() : nullptr;
}

void UISystem::SyncOverlay() {
    Renderer* r = Renderer::Current();
    // Runs every frame but acts only when the renderer has changed, including to or from null; the
    // painter and overlay id belong to one renderer and are made anew for the next.
    if (r == overlayRenderer_) return;
    painter_.reset();
    overlayRenderer_ = r;
    overlayId_ = 0;
    if (!r) return;
    painter_ = std::make_unique<RendererPainter>(*r);
    overlayId_ = r->AddOverlay(kOverlayOrder, [this](Renderer&) {
        if (painter_) PaintAll(*painter_);
    });
}

void UISystem::SyncModal() {
    Input* in = Input::Current();
    const bool want = TopModal() != nullptr;
    // Acts only on a change, so each PushModal is matched by one PopModal. With no Input,
    // modalHeld_ stays as it is and the next call tries again.
    if (!in || want == modalHeld_) return;
    if (want) {
        in->PushModal(this);
    } else {
        in->PopModal(this);
    }
    modalHeld_ = want;
}

void UISystem::ProcessInput() {
    SyncOverlay();
    SyncModal();
    Input* in = Input::Current();
    if (!in) return;
    // Most frames have no event: nothing below runs, so what is modal cannot change.
    if (in->FrameEvents().empty() && in->FrameWheel().empty() && !in->BackPressed()) return;
    // By index, each event copied: what a handler injects waits in Input's queue for the next frame.
    for (size_t i = 0; i < in->FrameEvents().size(); ++i) {
        const PointerEvent e = in->FrameEvents()[i];
        const PointerType t = e.type == PointerEvent::Down   ? PointerType::Down
                              : e.type == PointerEvent::Move ? PointerType::Move
                              : e.cancelled                  ? PointerType::Cancel
                                                             : PointerType::Up;
        HandlePointer(e.finger, t, e.topLeftPx);
    }
    for (size_t i = 0; i < in->FrameWheel().size(); ++i) {
        const WheelEvent w = in->FrameWheel()[i];
        HandleScroll(w.topLeftPx, w.steps);
    }
    // After the pointer events, so a modal canvas opened by a tap in this frame already receives
    // the key.
    if (in->BackPressed()) Back();
    SyncModal();
}

void UISystem::Back() {
    // Behind a full-screen overlay the game's back handler would quit and lose the run: the key
    // belongs to the overlay, as every pointer event does.
    Canvas* modal = TopModal();
    if (!modal) {
        UIManager::RaiseBackButton();
        return;
    }
    // Traced before the handler runs, since that may close the canvas whose name is read here.
    Trace::Emit("back_to_overlay",
                {{"canvas", modal->Object().Name()}, {"handled", modal->HasBackHandler()}});
    modal->HandleBack();
}

void UISystem::LateUpdate() {
    SyncModal();
}

SceneObject* UISystem::Raycast(Vec2 p) const {
    Graphic* hit = CanvasWalker::HitTest(p, TopModal(), rayRoots_);
    return hit ? &hit->Object() : nullptr;
}

bool UISystem::ScreenCentreOf(const SceneObject& object, Vec2* out) {
    if (!object.ActiveInHierarchy()) return false;
    auto g = RectTransform::Resolve(object);
    if (!g || !g->canvas || !g->canvas->Visible()) return false;
    *out = Canvas::ToScreen(g->InCanvas()).Center();
    return true;
}

void UISystem::PaintAll(UiPainter& painter) {
    // The UI system's buffers, kept between frames so that painting allocates nothing; a nested
    // paint, or one with no UI system, gets its own.
    UISystem* self = Current();
    std::vector<UiDrawItem> nested;
    std::vector<Canvas*> nestedRoots;
    // A paint started from within another finds painting_ set and uses its local vectors; sharing
    // paintItems_ would overwrite the list the outer loop is walking.
    const bool outer = self && !self->painting_;
    std::vector<UiDrawItem>& items = outer ? self->paintItems_ : nested;
    CanvasWalker::Collect(items, outer ? self->paintRoots_ : nestedRoots);
    if (outer) self->painting_ = true;
    // Clears the flag on every way out, also when a Paint throws; left set, it would make all
    // later paints allocate their own buffers.
    struct Done {
        UISystem* owner;
        ~Done() {
            if (owner) owner->painting_ = false;
        }
    } done{outer ? self : nullptr};
    bool clipping = false;
    UiRect clip;
    for (const UiDrawItem& item : items) {
        // The painter is told only when the clip changes, so a run of items under the same mask
        // costs one SetClip call.
        if (item.clipped != clipping || (item.clipped && !(item.clip == clip))) {
            clipping = item.clipped;
            clip = item.clip;
            painter.SetClip(clipping ? &clip : nullptr);
        }
        // Merely touching is not overlapping: with a clip spanning x 0 to 100, an item starting at
        // x = 100 is skipped.
        if (item.clipped && !item.clip.Overlaps(item.rect)) continue;
        item.graphic->Paint(painter, item.rect, item.alpha);
    }
    if (clipping) painter.SetClip(nullptr);
}

PointerEventData UISystem::MakeEvent(int finger, const Finger& f, Vec2 pos) const {
    PointerEventData e;
    e.finger = finger;
    e.topLeftPx = pos;
    e.bottomLeftPx = Screen::FlipY(pos);
    e.pressTopLeftPx = f.pressPos;
    // Measured from the last position, so Move has to build its event before it stores the new
    // one: from (100, 200) to (104, 203) gives (4, 3).
    e.deltaTopLeftPx = pos - f.lastPos;
    e.dragging = f.dragging;
    e.pointerPress = f.press;
    e.pointerDrag = f.drag;
    return e;
}

void UISystem::HandlePointer(int finger, PointerType type, Vec2 pos) {
    switch (type) {
        case PointerType::Down:
            Down(finger, pos);
            break;
        case PointerType::Move:
            Move(finger, pos);
            break;
        case PointerType::Up:
            Up(finger, pos);
            break;
        case PointerType::Cancel:
            Up(finger, pos, true);
            break;
    }
}

UISystem::FingerSlot* UISystem::FindFinger(int finger) {
    for (FingerSlot& s : fingers_) {
        if (s.down && s.id == finger) return &s;
    }
    return nullptr;
}

void UISystem::Down(int finger, Vec2 pos) {
    // A second press without a release first ends the old one where the finger was last seen, so
    // its objects still hear the release. The raycast comes afterwards because those handlers may
    // change what is on screen.
    if (FingerSlot* held = FindFinger(finger)) Up(finger, held->finger.lastPos);
    SceneObject* hit = Raycast(pos);
    Finger f;
    f.pressPos = f.lastPos = pos;
    SceneObject* downObj = HandlerObject<IPointerDownHandler>(hit);
    // Press, click and drag targets are resolved separately and may differ: on a button inside a
    // draggable list, the click belongs to the button and the drag to the list.
    f.click = HandlerObject<IPointerClickHandler>(hit);
    // With no down handler the click object counts as pressed, so it can still receive the
    // pointer-up.
    f.press = downObj ? downObj : f.click.Get();
    f.drag = HandlerObject<IDragHandler>(hit);
    f.eligibleForClick = true;
    if (FingerSlot* held = FindFinger(finger)) {
        held->finger = f;  // a handler of the release above pressed it again
    } else {
        auto free =
            std::find_if(fingers_.begin(), fingers_.end(), [](const FingerSlot& s) { return !s.down; });
        FingerSlot& slot = free != fingers_.end() ? *free : fingers_.emplace_back();
        slot.id = finger;
        slot.down = true;
        slot.finger = f;
    }
    PointerEventData e = MakeEvent(finger, f, pos);
    e.hit = hit;
    // The slot is filled before this call, so a handler that moves or lifts the same finger finds
    // it held.
    Execute<IPointerDownHandler>(downObj, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UISystem::Move(int finger, Vec2 pos) {
    FingerSlot* held = FindFinger(finger);
    if (!held) return;
    Finger& f = held->finger;
    PointerEventData e = MakeEvent(finger, f, pos);
    f.lastPos = pos;
    // The distance is taken from the press point, not the last move. After a press at (100, 100),
    // (106, 107) is about 9.2 pixels away and starts nothing; (106, 108) is exactly 10 and starts
    // the drag.
    if (!f.dragging && f.drag && (pos - f.pressPos).Length() >= kDragThreshold) {
        f.dragging = true;
        e.dragging = true;
        Execute<IBeginDragHandler>(f.drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // The drag takes the pointer from the pressed object: it hears the release now and gets no click.
        if (f.press && f.press.Get() != f.drag.Get()) {
            SceneObject* press = f.press.Get();
            f.press.Reset();
            f.eligibleForClick = false;
            e.pointerPress.Reset();
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        }
    }
    // Tested again because the begin handler may have lifted the finger or destroyed the object.
    // The move that starts a drag also delivers its first OnDrag.
    if (f.dragging && f.drag) {
        Execute<IDragHandler>(f.drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void UISystem::Up(int finger, Vec2 pos, bool cancelled) {
    FingerSlot* held = FindFinger(finger);
    if (!held) return;
    // Copied and the slot freed before any handler runs, so a handler may press the same finger
    // again without this release wiping the new press.
    const Finger f = held->finger;
    held->down = false;
    held->finger = Finger{};
    PointerEventData e = MakeEvent(finger, f, pos);
    SceneObject* hit = Raycast(pos);
    e.hit = hit;
    Execute<IPointerUpHandler>(f.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    SceneObject* clickNow = HandlerObject<IPointerClickHandler>(hit);
    // Press and release must resolve to the same click object, not the same hit: pressing a
    // button's label and releasing on its icon still clicks the button. A cancel skips only this
    // step; pointer-up and end-drag are still sent.
    if (!cancelled && f.eligibleForClick && f.click && f.click.Get() == clickNow) {
        Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (f.dragging && f.drag) {
        Execute<IEndDragHandler>(f.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
}

void UISystem::HandleScroll(Vec2 pos, Vec2 steps) {
    SceneObject* target = HandlerObject<IScrollHandler>(Raycast(pos));
    if (!target) return;
    PointerEventData e;
    e.topLeftPx = e.pressTopLeftPx = pos;
    e.bottomLeftPx = Screen::FlipY(pos);
    e.scrollDelta = steps;
    // The hit is the object that handles the scroll, not the child under the mouse.
    e.hit = target;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace engine
