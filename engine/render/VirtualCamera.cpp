/*
 * Enabling registers Step as a camera step, and disabling removes it. Each step picks a goal from
 * the framing function if one is set, else from the followed object. This object's x and y move
 * there, then go to the main camera.
 */
#include "engine/render/VirtualCamera.hpp"

#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

void VirtualCamera::SetFollow(Transform* target) {
    follow_ = target ? &target->Object() : nullptr;
    snapped_ = false;
}

Transform* VirtualCamera::Follow() const {
    SceneObject* o = follow_.Get();
    return o ? &o->GetTransform() : nullptr;
}

void VirtualCamera::OnEnable() {
    job_ = Application::AddCameraStep([this](float dt) { Step(dt); });
}

void VirtualCamera::OnDisable() {
    // Without a runtime the removal is skipped, but the id is still zeroed.
    if (job_ && HasRuntime()) Application::RemoveCameraStep(job_);
    job_ = 0;
}

void VirtualCamera::Step(float dt) {
    Transform* target = Follow();
    Vec2 want;
    if (framing_) {
        if (!framing_(target, want)) return;
    } else {
        if (!target) return;
        want = (target->Position() + offset).XY();
    }
    Vec3 here = GetTransform().Position();
    // The first step after a new target snaps, so a scene does not open with a long pan.
    if (dampingTime > 0.0f && snapped_) {
        // The share of the gap closed depends on elapsed time, not frame count: dampingTime 0.5
        // and dt 0.1 give about 0.18.
        const float k = 1.0f - std::exp(-std::max(dt, 0.0f) / dampingTime);
        here.x += (want.x - here.x) * k;
        here.y += (want.y - here.y) * k;
    } else {
        here.x = want.x;
        here.y = want.y;
    }
    // Steps that return early never get here, so the snap stays pending until there is a goal.
    snapped_ = true;
    GetTransform().SetPosition(here);
    if (Camera* main = Camera::Main()) {
        Transform& ct = main->GetTransform();
        const Vec3 cp = ct.Position();
        ct.SetPosition({here.x, here.y, cp.z});
    }
}

}  // namespace engine
