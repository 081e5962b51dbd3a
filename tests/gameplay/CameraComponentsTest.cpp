/*
 * Drives the camera's follow, turn and shake components on a bare runtime with an empty scene,
 * each on its own. Frames run at exactly the fixed delta, so a time converts directly to a frame
 * count. Results are read from the camera object's transform, and for the shaker also from its
 * running tasks and remaining sums. The shake tests let one frame pass between adding the
 * component and the first request.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "gameplay/CameraFollow.hpp"
#include "gameplay/CameraShaker.hpp"
#include "gameplay/Rotator.hpp"

using namespace engine;

namespace {

class CameraComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(7);
        rt.Scenes().Register("S", [](Scene&) {});
        rt.Scenes().LoadScene("S");
        cam = rt.CreateObject("Camera");
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    // Rotation angle in degrees of a unit quaternion.
    static float AngleOf(Quat q) { return 2.0f * std::acos(std::min(1.0f, std::abs(q.w))) * 57.2957795f; }
    Runtime rt;
    SceneObject* cam;
};

TEST_F(CameraComponentsTest, FollowKeepsTwentyUnitsBehindTheTarget) {
    SceneObject* target = rt.CreateObject("Ball");
    target->GetTransform().SetPosition({1.5f, 8.0f, 0.0f});
    auto* follow = cam->AddComponent<Tarvel::CameraFollow>();
    follow->_followTarget = target;
    Frame();
    // A single frame is enough to land on the target, so the follow must not ease its way there.
    EXPECT_EQ(cam->GetTransform().Position(), Vec3(1.5f, 8.0f, -20.0f));
}

TEST_F(CameraComponentsTest, RotatorTurnsSeventyDegreesPerSecondAboutY) {
    cam->AddComponent<Tarvel::Rotator>();
    Frame(30);  // half a second
    Quat q = cam->GetTransform().LocalRotation();
    // 70 degrees a second for 0.5 s gives 35. AngleOf has no sign, so the direction of the turn is
    // not checked here.
    EXPECT_NEAR(AngleOf(q), 35.0f, 0.05f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6);
    EXPECT_NEAR(q.z, 0.0f, 1e-6);
}

TEST_F(CameraComponentsTest, ShakeStaysWithinTheAmountNeverTurnsAboutZAndReturnsToIdentity) {
    auto* shaker = cam->AddComponent<Tarvel::CameraShaker>();
    Frame();
    shaker->ShakeCamera(2.0f, 1.0f, false);
    bool moved = false;
    // The frame cap keeps a shake that never ends from hanging the test; the task count below then
    // fails instead.
    for (int i = 0; i < 2000 && shaker->RunningTaskCount() > 0; ++i) {
        Quat q = cam->GetTransform().LocalRotation();
        // About x then about y, never about z: the right axis stays level.
        Vec3 right = q.Rotate({1, 0, 0});
        EXPECT_NEAR(right.y, 0.0f, 1e-5);
        // Turns of up to 2 degrees about two perpendicular axes combine to at most 2 * sqrt(2),
        // about 2.83 degrees.
        EXPECT_LE(AngleOf(q), 2.0f * std::sqrt(2.0f) + 1e-3);
        // Without this flag a shaker that never turned the camera would pass every bound in the
        // loop.
        moved = moved || AngleOf(q) > 0.01f;
        Frame();
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(shaker->RunningTaskCount(), 0);
    EXPECT_LE(shaker->CurrentDuration(), 0.01f);
    EXPECT_EQ(cam->GetTransform().LocalRotation(), Quat::Identity());
}

TEST_F(CameraComponentsTest, RequestsAddUpAndStopKeepsTheAmount) {
    auto* shaker = cam->AddComponent<Tarvel::CameraShaker>();
    Frame();
    shaker->ShakeCamera(2.0f, 1.0f, false);
    Frame(3);
    const float leftAmount = shaker->CurrentAmount();
    const float leftDuration = shaker->CurrentDuration();
    shaker->ShakeCamera(1.0f, 0.5f, false);
    // The new task's first step has already decayed the sums once.
    EXPECT_LT(shaker->CurrentDuration(), leftDuration + 0.5f);
    EXPECT_GT(shaker->CurrentDuration(), leftDuration + 0.5f - 0.05f);
    EXPECT_EQ(shaker->RunningTaskCount(), 2);
    shaker->StopShake();
    EXPECT_EQ(shaker->RunningTaskCount(), 0);
    EXPECT_EQ(shaker->CurrentDuration(), 0.0f);
    EXPECT_EQ(cam->GetTransform().LocalRotation(), Quat::Identity());
    const float kept = shaker->CurrentAmount();
    EXPECT_GT(kept, 0.0f);
    EXPECT_FLOAT_EQ(kept, leftAmount + 1.0f) << "the first step of a request keeps the whole sum";
    // The next request adds to what was left; with nothing left to decay it ends at once.
    shaker->ShakeCamera(1.0f, 0.0f, false);
    // A request of zero duration leaves no task behind, yet its amount still joins the sum.
    EXPECT_EQ(shaker->RunningTaskCount(), 0);
    EXPECT_FLOAT_EQ(shaker->CurrentAmount(), kept + 1.0f);
}

TEST_F(CameraComponentsTest, SmoothShakeEasesInsteadOfJumping) {
    auto* shaker = cam->AddComponent<Tarvel::CameraShaker>();
    Frame();
    // The call runs the first step itself, so the rotation can be read without another frame. The
    // bound comes to about 1.18 degrees.
    shaker->ShakeCamera(10.0f, 1.0f, true);
    // One step eases by 5 * 1/60 of the way: far less than the up-to-10-degree offset.
    EXPECT_LE(AngleOf(cam->GetTransform().LocalRotation()), 10.0f * std::sqrt(2.0f) * (5.0f / 60.0f) + 1e-3);
}

}  // namespace
