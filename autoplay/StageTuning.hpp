#pragma once
// The scratch model's tuning taken from the play scene's own (the ball template, the world).
#include "gameplay/FlingModel.hpp"

namespace Tarvel::Autoplay {

FlingTuning StageFlingTuning();

}  // namespace Tarvel::Autoplay
