/*
 * Checks where a VirtualCamera puts the main camera after each frame. Rig sets up a runtime, a
 * camera at z = -10, a target and a virtual camera following it; a test moves or destroys the
 * target, runs frames and compares the camera's position. The virtual camera acts only during
 * RunFrame, so a change shows after the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualCamera.hpp"

namespace {

using engine::Runtime;
using engine::Vec3;

struct Rig {
    Runtime rt;
    engine::Camera* cam;
    engine::SceneObject* target;
    engine::VirtualCamera* vcam;
    Rig() {
        auto* c = rt.CreateObject("Main Camera");
        c->GetTransform().SetPosition({0, 0, -10});
        cam = c->AddComponent<engine::Camera>();
        target = rt.CreateObject("Ball");
        target->GetTransform().SetPosition({3, 4, 0});
        // The virtual camera sits on an object of its own and is never handed the camera it moves.
        vcam = rt.CreateObject("CM vcam")->AddComponent<engine::VirtualCamera>();
        vcam->SetFollow(&target->GetTransform());
    }
    Vec3 CamPos() const { return cam->GetTransform().Position(); }
};

TEST(VirtualCamera, RigidFollowTakesXAndYAndKeepsZ) {
    Rig r;
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(3, 4, -10));
    r.target->GetTransform().SetPosition({-1, 9, 5});
    // The offset is added to the target's position: (-1, 9) plus (0, 1) gives (-1, 10). The
    // target's z of 5 has no effect.
    r.vcam->offset = {0, 1, 0};
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(-1, 10, -10));
}

TEST(VirtualCamera, DampedFollowSnapsFirstThenClosesTheGapGradually) {
    Rig r;
    r.vcam->dampingTime = 0.5f;
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(3, 4, -10));
    r.target->GetTransform().SetPosition({13, 4, 0});
    float last = 3;
    // Each frame must move closer without reaching or passing 13. After the 30 frames x is about
    // 9.32.
    for (int i = 0; i < 30; ++i) {
        r.rt.RunFrame(Runtime::kFixedDelta);
        const float x = r.CamPos().x;
        EXPECT_GT(x, last);
        EXPECT_LT(x, 13.0f);
        last = x;
    }
    // Half a second is one time constant: about 63% of the way.
    EXPECT_NEAR(last, 3 + 10 * (1 - std::exp(-1.0f)), 0.05f);
    // Ten more seconds are twenty time constants, which shrink the remaining gap of about 3.7 to
    // almost nothing.
    for (int i = 0; i < 600; ++i) r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_NEAR(r.CamPos().x, 13.0f, 1e-3f);
}

TEST(VirtualCamera, DestroyedTargetOrDisabledCameraLeavesTheViewAlone) {
    Rig r;
    r.rt.RunFrame(Runtime::kFixedDelta);
    r.rt.Destroy(r.target);
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.vcam->Follow(), nullptr);
    // One more frame, now with the target already cleared, shows that a null target is tolerated
    // and moves nothing.
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(3, 4, -10));

    auto* other = r.rt.CreateObject("Other");
    other->GetTransform().SetPosition({7, 7, 0});
    r.vcam->SetFollow(&other->GetTransform());
    r.vcam->SetEnabled(false);
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(3, 4, -10));
    r.vcam->SetEnabled(true);
    // The target set while the component was disabled was kept, so the view moves there in the
    // first enabled frame.
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(7, 7, -10));
}

}  // namespace

TEST(VirtualCamera, AFramingDecidesWhereToLookAndSeesTheTargetGo) {
    Rig r;
    const engine::Transform* seen = nullptr;
    bool hold = false;
    // The framing gets the target, or null without one, and writes the point to look at into want.
    // Its return value says whether to use that point.
    r.vcam->SetFraming([&](const engine::Transform* target, engine::Vec2& want) {
        seen = target;
        if (hold) return false;
        want = target ? target->Position().XY() + engine::Vec2(0, 2) : engine::Vec2(-5, -5);
        return true;
    });
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(seen, &r.target->GetTransform());
    EXPECT_EQ(r.CamPos(), Vec3(3, 6, -10)) << "the framing's point, not the target's";

    hold = true;
    r.target->GetTransform().SetPosition({9, 9, 0});
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(r.CamPos(), Vec3(3, 6, -10)) << "false leaves the camera where it is";

    // Still asked once the target is gone, so it can look elsewhere.
    hold = false;
    r.rt.Destroy(r.target);
    r.rt.RunFrame(Runtime::kFixedDelta);
    // The target counts as gone by the end of the first frame, so the second is sure to call the
    // framing with null.
    r.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(r.CamPos(), Vec3(-5, -5, -10));
}
