#pragma once
// Touch picking for the play scene: the ball wins over anything else under the finger. Blocks and
// points made after the ball lie above it in the default order, and a grown ball can reach over a
// block; a touch on the ball must still grab it.
#include "engine/core/Math.hpp"

namespace engine {
class SceneObject;
}

namespace Tarvel {

// The object tagged "Player" when its collider is under the bottom-left screen point, otherwise
// the default pick (the top-most 2D collider), otherwise null.
engine::SceneObject* PickPlayerFirst(engine::Vec2 screenPx);

}  // namespace Tarvel
