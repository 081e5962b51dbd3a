/*
 * Re-places its object at each update; without a target it stays put.
 */
#include "gameplay/CameraFollow.hpp"

namespace Tarvel {

void CameraFollow::Update() {
    if (!_followTarget) return;
    GetTransform().SetPosition(_followTarget->GetTransform().Position() + engine::Vec3(0, 0, -20));
}

}  // namespace Tarvel
