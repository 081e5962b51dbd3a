/*
 * Scales the turn by frame time: at 70 degrees per second, a 0.02 s frame turns 1.4 degrees.
 */
#include "gameplay/Rotator.hpp"

#include "engine/core/GameTime.hpp"
#include "engine/core/Transform.hpp"

namespace Tarvel {

void Rotator::Update() {
    GetTransform().Rotate({0, RotationSpeed * engine::Time::Delta(), 0});
}

}  // namespace Tarvel
