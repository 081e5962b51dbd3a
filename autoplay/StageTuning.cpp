/*
 * Copies the play scene's constants into the scratch model's tuning.
 */
#include "autoplay/StageTuning.hpp"

#include "content/Tuning.hpp"
#include "engine/core/GameTime.hpp"

namespace Tarvel::Autoplay {

FlingTuning StageFlingTuning() {
    namespace tuning = content::tuning;
    FlingTuning t;
    t.gravity = tuning::kGravity;
    t.gravityScale = tuning::kBallGravityScale;
    t.mass = tuning::kBallMass;
    t.linearDrag = tuning::kBallDrag;
    t.springFrequency = tuning::kSpringFrequency;
    t.springDamping = tuning::kSpringDamping;
    t.springDistance = tuning::kSpringDistance;
    // One model step lasts one fixed step of the engine, so the model's step counts can be read as
    // game steps.
    t.step = engine::Time::kFixedDelta;
    return t;
}

}  // namespace Tarvel::Autoplay
