#pragma once
// Spins its object about its own y axis at a constant rate.
#include "engine/core/Component.hpp"

namespace Tarvel {

class Rotator : public engine::Component {
public:
    float RotationSpeed = 70.0f;  // degrees per second
    void Update() override;
};

}  // namespace Tarvel
