#pragma once
// Finds a UI object by name the way a player finds a button: only on a visible canvas, active, and
// not fading out; gives its centre in top-left screen pixels.
#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class SceneObject;
}

namespace Tarvel::Autoplay {

// The last match in draw order (the one on top), or null.
engine::SceneObject* FindVisibleUi(const std::string& name);
// False when the object is not on a visible canvas.
bool UiCentre(const engine::SceneObject& object, engine::Vec2* topLeftPx);

}  // namespace Tarvel::Autoplay
