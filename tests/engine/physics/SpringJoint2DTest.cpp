#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

constexpr float kRest = 2.0f;
constexpr float kPi = 3.14159265f;

class SpringJoint2DTest : public PhysicsFixture {
protected:
    SpringJoint2DTest() {
        physics.SetGravity({0, 0});
        anchor = Make("Anchor", {0, 0})->AddComponent<Rigidbody2D>();
        anchor->SetBodyType(BodyType::Static);
        ball = Ball("Ball", {0, -3});
        joint = ball->Object().AddComponent<SpringJoint2D>();
        joint->SetDistance(kRest);
        joint->SetDampingRatio(0);
    }

    float DistanceToAnchor() const { return (ball->Position() - anchor->Position()).Length(); }

    // Seconds from now until the ball first comes within the rest distance of the anchor; -1 if never.
    float TimeToRestPoint(float limitSeconds) {
        for (int i = 1; i * Runtime::kFixedDelta <= limitSeconds; ++i) {
            Step();
            if (DistanceToAnchor() <= kRest) return i * Runtime::kFixedDelta;
        }
        return -1;
    }

    Rigidbody2D* anchor;
    Rigidbody2D* ball;
    SpringJoint2D* joint;
};

TEST_F(SpringJoint2DTest, ReleasedFromRestReachesTheRestPointAfterAQuarterPeriod) {
    for (float f : {1.0f, 2.0f}) {
        SCOPED_TRACE(f);
        ball->GetTransform().SetPosition({0, -3, 0});
        ball->SetVelocity({0, 0});
        joint->SetFrequency(f);
        joint->SetConnectedBody(anchor);
        ASSERT_TRUE(joint->HasJoint());
        const float quarter = 1.0f / (4.0f * f);
        // Within two steps of a quarter period, and moving fast there: it swings through, not creeps.
        EXPECT_NEAR(TimeToRestPoint(1.0f), quarter, 2 * Runtime::kFixedDelta);
        EXPECT_GT(ball->Velocity().Length(), 0.8f * 1.0f * 2 * kPi * f);
        Step();
        EXPECT_LT(DistanceToAnchor(), kRest);
    }
}

// A finger holds the ball on its spring: kinematic, moved by its transform, then let go.
TEST_F(SpringJoint2DTest, HeldKinematicBallStaysWhereItIsPutAndSwingsBackWhenLetGo) {
    joint->SetFrequency(1.0f);
    joint->SetConnectedBody(anchor);
    ASSERT_TRUE(joint->HasJoint());
    ball->SetBodyType(BodyType::Kinematic);
    for (int i = 1; i <= 30; ++i) {
        ball->GetTransform().SetPosition({0.05f * i, -3.0f - 0.02f * i, 0});
        Step();
        const Vec2 p = ball->Position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "step " << i;
        EXPECT_NEAR(p.x, 0.05f * i, 1e-4f);
        EXPECT_NEAR(p.y, -3.0f - 0.02f * i, 1e-4f);
    }
    ball->SetBodyType(BodyType::Dynamic);
    ball->SetVelocity({0, 0});
    const float before = DistanceToAnchor();
    Step(10);
    const Vec2 p = ball->Position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_LT(DistanceToAnchor(), before - 0.5f);  // pulled back towards the rest length
}

TEST_F(SpringJoint2DTest, StiffnessFollowsFrequencyAndBallMass) {
    ball->SetMass(3);
    joint->SetFrequency(2);
    joint->SetConnectedBody(anchor);
    auto* native = static_cast<b2DistanceJoint*>(joint->NativeJoint());
    ASSERT_NE(native, nullptr);
    const float omega = 2 * kPi * 2;
    EXPECT_NEAR(native->GetStiffness(), 3 * omega * omega, 1e-2f);
    EXPECT_FLOAT_EQ(native->GetLength(), kRest);
    EXPECT_FLOAT_EQ(native->GetMinLength(), b2_linearSlop);  // Box2D's floor for 0
    // No upper limit to speak of, but a finite one (see the held-ball test).
    EXPECT_GE(native->GetMaxLength(), 1e6f);
    EXPECT_LT(native->GetMaxLength(), b2_maxFloat);
}

// The spring is tuned to the ball's mass however the bodies were set when the joint was made:
// made or re-enabled while the ball is held kinematic it must not come out slack.
TEST_F(SpringJoint2DTest, StiffnessIsTheDynamicBodysWhicheverSideAndWhileTheBallIsHeld) {
    auto* partner = Make("Partner", {0, 3})->AddComponent<Rigidbody2D>();
    partner->Object().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    partner->SetMass(6);
    ball->SetMass(3);
    struct Case {
        const char* name;
        BodyType ballType;
        Rigidbody2D* other;
        BodyType otherType;
        float mass;  // the mass the spring is tuned for
    };
    const Case cases[] = {
        {"dynamic ball, static anchor", BodyType::Dynamic, anchor, BodyType::Static, 3},
        {"dynamic ball, kinematic anchor", BodyType::Dynamic, partner, BodyType::Kinematic, 3},
        {"two dynamic bodies", BodyType::Dynamic, partner, BodyType::Dynamic, 3.0f * 6 / (3 + 6)},
        {"held ball, static anchor", BodyType::Kinematic, anchor, BodyType::Static, 3},
        {"held ball, dynamic partner", BodyType::Kinematic, partner, BodyType::Dynamic, 6},
        {"static ball, kinematic anchor", BodyType::Static, partner, BodyType::Kinematic, 6},
    };
    const float omega = 2 * kPi * 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joint->SetEnabled(false);
        joint->SetFrequency(2);
        joint->SetDampingRatio(0.5f);
        ball->SetBodyType(c.ballType);
        c.other->SetBodyType(c.otherType);
        joint->SetConnectedBody(c.other);
        joint->SetEnabled(true);
        auto* native = static_cast<b2DistanceJoint*>(joint->NativeJoint());
        ASSERT_NE(native, nullptr);
        EXPECT_NEAR(native->GetStiffness(), c.mass * omega * omega, 1e-2f);
        EXPECT_NEAR(native->GetDamping(), 2 * c.mass * 0.5f * omega, 1e-3f);
        Step();  // and it stays so from step to step
        EXPECT_NEAR(static_cast<b2DistanceJoint*>(joint->NativeJoint())->GetStiffness(),
                    c.mass * omega * omega, 1e-2f);
        ball->SetBodyType(BodyType::Dynamic);
        partner->SetBodyType(BodyType::Dynamic);
    }
}

TEST_F(SpringJoint2DTest, AJointMadeWhileTheBallIsHeldSwingsAtItsFrequencyWhenLetGo) {
    ball->SetBodyType(BodyType::Kinematic);
    joint->SetFrequency(1);
    joint->SetConnectedBody(anchor);
    ASSERT_TRUE(joint->HasJoint());
    Step(5);
    ball->SetBodyType(BodyType::Dynamic);
    ball->SetVelocity({0, 0});
    EXPECT_NEAR(TimeToRestPoint(1.0f), 0.25f, 2 * Runtime::kFixedDelta);
}

TEST_F(SpringJoint2DTest, DisableDestroysAndEnableRecreatesWithTheStoredValues) {
    joint->SetFrequency(1);
    joint->SetConnectedBody(anchor);
    ASSERT_TRUE(joint->HasJoint());

    joint->SetEnabled(false);
    EXPECT_FALSE(joint->HasJoint());
    EXPECT_EQ(joint->ConnectedBody(), anchor);  // a cut joint keeps its body
    // Changed while disabled: the next joint must be made with these.
    joint->SetFrequency(2);
    joint->SetDampingRatio(0.25f);
    joint->SetDistance(1.5f);
    ball->GetTransform().SetPosition({0, -2.5f, 0});
    Step(3);
    EXPECT_FALSE(joint->HasJoint());
    EXPECT_FLOAT_EQ(DistanceToAnchor(), 2.5f);  // no spring, no gravity: it stays

    joint->SetEnabled(true);
    auto* native = static_cast<b2DistanceJoint*>(joint->NativeJoint());
    ASSERT_NE(native, nullptr);
    EXPECT_FLOAT_EQ(native->GetLength(), 1.5f);
    float stiffness = 0, damping = 0;
    b2LinearStiffness(stiffness, damping, 2, 0.25f, ball->NativeBody(), anchor->NativeBody());
    EXPECT_FLOAT_EQ(native->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(native->GetDamping(), damping);
    EXPECT_EQ(native->GetBodyB(), anchor->NativeBody());
}

TEST_F(SpringJoint2DTest, ReconnectingMovesTheJointToTheNewBody) {
    joint->SetConnectedBody(anchor);
    auto* other = Make("Other", {5, 0})->AddComponent<Rigidbody2D>();
    other->SetBodyType(BodyType::Kinematic);
    joint->SetConnectedBody(other);
    ASSERT_TRUE(joint->HasJoint());
    EXPECT_EQ(joint->NativeJoint()->GetBodyB(), other->NativeBody());
    EXPECT_EQ(physics.Native().GetJointCount(), 1);
    Step(20);
    EXPECT_GT(ball->Position().x, 0.5f);  // pulled towards the new anchor
}

TEST_F(SpringJoint2DTest, JointWaitsForItsConnectedBodyAndIsNotMadeWhenItIsGone) {
    joint->SetConnectedBody(anchor);
    anchor->Object().SetActive(false);  // a pooled anchor
    EXPECT_FALSE(joint->HasJoint());
    Step();
    EXPECT_FALSE(joint->HasJoint());
    anchor->Object().SetActive(true);
    EXPECT_TRUE(joint->HasJoint());

    rt.Destroy(&anchor->Object());
    Step();
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    EXPECT_FALSE(joint->HasJoint());
    EXPECT_EQ(physics.Native().GetJointCount(), 0);
}

TEST_F(SpringJoint2DTest, BadSettingsAreRefused) {
    joint->SetFrequency(2);
    joint->SetFrequency(0);
    joint->SetFrequency(-1);
    joint->SetFrequency(std::nanf(""));
    EXPECT_FLOAT_EQ(joint->Frequency(), 2);
    joint->SetDistance(-1);
    EXPECT_FLOAT_EQ(joint->Distance(), kRest);
    joint->SetConnectedBody(ball);  // itself
    EXPECT_FALSE(joint->HasJoint());
}

TEST_F(SpringJoint2DTest, AutoConfiguredDistanceIsTheBodiesDistance) {
    joint->SetAutoConfigureDistance(true);
    joint->SetConnectedBody(anchor);
    EXPECT_FLOAT_EQ(joint->Distance(), 3.0f);
    Step(30);
    EXPECT_NEAR(DistanceToAnchor(), 3.0f, 1e-3f);  // at rest already
}

}  // namespace
}  // namespace physics_test
