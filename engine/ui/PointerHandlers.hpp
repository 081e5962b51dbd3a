#pragma once
// Pointer events: what a handler is told, and the interfaces a component implements to hear them.
// An event goes to the first object, from the hit object up through its parents, with an active
// and enabled component implementing it. A click is a press and a release on the same click
// handler with no drag taken over by another object.
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;

// What a pointer event handler is told. Positions in screen pixels, both conventions.
struct PointerEventData {
    int finger = 0;
    Vec2 topLeftPx{};  // where the pointer is now
    Vec2 bottomLeftPx{};
    Vec2 pressTopLeftPx{};  // where it went down
    Vec2 deltaTopLeftPx{};  // movement since the last event (y down)
    Vec2 scrollDelta{};     // wheel steps: y > 0 away from the user
    bool dragging = false;
    Ref<SceneObject> hit;           // the top-most raycast target under the pointer
    Ref<SceneObject> pointerPress;  // the object that took the press
    Ref<SceneObject> pointerDrag;   // the object that takes the drag
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine
