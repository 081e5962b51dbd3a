#pragma once
// Where the physics last saw an object's transform: world x, y in metres and the angle about z in degrees.
// A transform that no longer matches was moved by game code, so its body is teleported.
#include "engine/core/Math.hpp"

namespace engine {

struct BodyPose {
    Vec2 position{};
    float angleDeg = 0.0f;
    bool valid = false;
};

}  // namespace engine
