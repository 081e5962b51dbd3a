#pragma once
// Touch picking for the play scene: the ball wins over anything else under the finger. Blocks and
// points made after the ball lie above it in the default order, and a grown ball can reach over a
// block; a touch on the ball must still grab it. A touch near the ball grabs it too: the ball starts
// about a 4 mm target on a phone, below the 7 mm or so a fingertip needs.
#include "engine/core/Math.hpp"

namespace engine {
class SceneObject;
}

namespace Tarvel {

// World units from the ball's centre within which a touch grabs it, whatever its size. With the
// camera's half-height of 7, a portrait phone shows about 8 units across 65 to 70 mm, so 0.6 units
// is a 1.2-unit (about 10 mm) circle: a comfortable fingertip, and still well inside the 5-unit drag.
inline constexpr float kPlayerTouchRadius = 0.6f;

// The object tagged "Player" when the bottom-left screen point lies on its collider or within
// kPlayerTouchRadius of its centre, otherwise the default pick (the top-most 2D collider), otherwise null.
engine::SceneObject* PickPlayerFirst(engine::Vec2 screenPx);

}  // namespace Tarvel
