#include "gameplay/CameraShaker.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/GameTime.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"

namespace Tarvel {

namespace {
// Shakes pile up when blocks burst one after another, a task each; more than this at once are rare.
constexpr int kShakesKept = 16;
}  // namespace

void CameraShaker::Awake() {
    // The shakes' coroutine frames are made now and dropped unstarted (which runs none of their
    // code), so the task pool holds them and a shake in play allocates nothing.
    std::vector<engine::Task> warm;
    warm.reserve(kShakesKept);
    for (int i = 0; i < kShakesKept; ++i) warm.push_back(Shake());
}

void CameraShaker::ShakeCamera(float amount, float duration, bool smooth) {
    shakeAmount += amount;
    shakeDuration += duration;
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    this->smooth = smooth;
    StartTask(Shake());
}

void CameraShaker::StopShake() {
    shakeDuration = 0.0f;
    GetTransform().SetLocalRotation(engine::Quat::Identity());
    StopAllTasks();
}

engine::Task CameraShaker::Shake() {
    for (;;) {
        if (shakeDuration <= 0.01f) {
            GetTransform().SetLocalRotation(engine::Quat::Identity());
            co_return;
        }
        const engine::Vec3 offset = engine::Random::Effects().InsideUnitSphere() * shakeAmount;
        shakePercentage = shakeDuration / startDuration;
        shakeAmount = startAmount * shakePercentage;
        const float t = std::clamp(engine::Time::Delta(), 0.0f, 1.0f);
        shakeDuration = shakeDuration + (0.0f - shakeDuration) * t;
        const engine::Quat target = engine::Quat::Euler(offset.x, offset.y, 0.0f);
        if (smooth) {
            const float k = std::clamp(engine::Time::Delta() * smoothAmount, 0.0f, 1.0f);
            GetTransform().SetLocalRotation(engine::Quat::Nlerp(GetTransform().LocalRotation(), target, k));
        } else {
            GetTransform().SetLocalRotation(target);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Tarvel
