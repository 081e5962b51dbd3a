#pragma once
// Shakes its object by random rotations about x and y that die away.
#include "engine/core/Component.hpp"

namespace Tarvel {

class CameraShaker : public engine::Component {
public:
    // Adds to the running shake; every call starts one more Shake task.
    void Awake() override;
    void ShakeCamera(float amount, float duration, bool smooth);
    void StopShake();

    float CurrentAmount() const { return shakeAmount; }
    float CurrentDuration() const { return shakeDuration; }

private:
    engine::Task Shake();

    float shakeAmount = 0.0f;  // degrees
    float shakeDuration = 0.0f;
    float shakePercentage = 0.0f;
    float startAmount = 0.0f;
    float startDuration = 0.0f;
    bool smooth = false;
    float smoothAmount = 5.0f;
};

}  // namespace Tarvel
