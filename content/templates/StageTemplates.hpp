#pragma once
// The play scene's templates, as a scene editor would hold them. Sizes and physics come from
// content/Tuning.hpp.
#include "engine/core/Template.hpp"

namespace engine {
class SceneObject;
}

namespace content::templates {

// "Player": tag "Player"; dynamic body, solid circle collider, spring joint (enabled, connected by
// whoever spawns it), PlayerMove, a trail and a round look.
engine::Template Ball();
// "Point": static body, trigger circle, PointController (its effect: CatchParticle), a ring look
// that pulses at a catch.
engine::Template AnchorPoint();
// "Block": trigger box, BlockController (its effect: BrokenBlockParticle; a burst shakes the
// camera), a cracked-crate look.
engine::Template Block();
// A burst of sparks where the ball was lost; removes itself when done.
engine::Template DeathParticle();
// A burst of sparks from the ring that caught the ball; removes itself when done.
engine::Template CatchParticle();
// A burst of shards where a block broke; removes itself when done.
engine::Template BrokenBlockParticle();
// The virtual camera that the stage points at the ball.
engine::SceneObject* MakeVirtualCamera();

}  // namespace content::templates
