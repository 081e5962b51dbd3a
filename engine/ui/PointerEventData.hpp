#pragma once
// What a pointer event handler is told. Positions in screen pixels, both conventions.
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;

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

}  // namespace engine
