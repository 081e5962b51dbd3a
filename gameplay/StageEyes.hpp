#pragma once
// Reads the play scene as a player sees it: the ball, the rings of the anchor points (trigger
// circles) and the blocks (trigger boxes) in the ball's scene. The lower ring is the one the ball
// hangs from, the higher one the next to reach. Reuses the view's storage, so looking costs no
// allocation once the block list has grown to its size.
#include "gameplay/PlayView.hpp"

namespace engine {
class SceneObject;
}

namespace Tarvel {

// False when the ball or two rings cannot be seen.
bool LookAtStage(const engine::SceneObject& ball, PlayView& view);

}  // namespace Tarvel
