#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

using engine::ForceMode;

class Rigidbody2DTest : public PhysicsFixture {};

TEST_F(Rigidbody2DTest, KinematicFollowsItsTransformAndFallsAgainWhenDynamic) {
    auto* ball = Ball("Ball", {0, 0});
    Step(30);
    EXPECT_LT(ball->Position().y, -1.0f);
    EXPECT_LT(ball->Velocity().y, -1.0f);

    ball->SetKinematic(true);
    EXPECT_TRUE(ball->IsKinematic());
    EXPECT_EQ(ball->Velocity(), Vec2(0, 0));  // a grabbed ball does not keep its swing
    for (int i = 0; i < 10; ++i) {
        ball->GetTransform().SetPosition({0.1f * i, 5, 2});
        Step();
        EXPECT_FLOAT_EQ(ball->Position().x, 0.1f * i);
        EXPECT_FLOAT_EQ(ball->Position().y, 5);
        EXPECT_EQ(ball->GetTransform().Position(), Vec3(0.1f * i, 5, 2));
    }
    Step(30);
    EXPECT_EQ(ball->GetTransform().Position(), Vec3(0.1f * 9, 5, 2));

    // Moved in the same frame as the switch: it starts falling from there.
    ball->GetTransform().SetPosition({3, 4, 2});
    ball->SetKinematic(false);
    EXPECT_EQ(ball->GetBodyType(), BodyType::Dynamic);
    Step(30);
    const Vec3 p = ball->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_LT(p.y, 3.5f);
    EXPECT_FLOAT_EQ(p.z, 2);  // physics keeps the object's depth
}

TEST_F(Rigidbody2DTest, StaticBodyStaysAndDynamicBodyMovedByCodeIsTeleported) {
    auto* post = Ball("Post", {0, 0});
    post->SetBodyType(BodyType::Static);
    Step(20);
    EXPECT_EQ(post->Position(), Vec2(0, 0));

    auto* ball = Ball("Ball", {5, 5});
    Step(10);
    ball->GetTransform().SetPosition({-5, 8, 0});
    Step();
    EXPECT_NEAR(ball->Position().x, -5, 1e-4f);
    EXPECT_GT(ball->Position().y, 7.5f);
}

// A NaN or infinity handed to a body (from a bad input far upstream) would trip Box2D's
// assertions and end the game; the body keeps what it had instead.
TEST_F(Rigidbody2DTest, NonFiniteValuesNeverReachTheWorld) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    physics.SetGravity({0, 0});
    struct Case {
        const char* what;
        std::function<void(Rigidbody2D&)> poke;
    };
    const Case cases[] = {
        {"NaN position",
         [&](Rigidbody2D& rb) {
             rb.GetTransform().SetPosition({nan, 1, 0});
         }},
        {"infinite position",
         [&](Rigidbody2D& rb) {
             rb.GetTransform().SetPosition({1, -inf, 0});
         }},
        {"NaN rotation",
         [&](Rigidbody2D& rb) {
             rb.GetTransform().SetRotation(engine::Quat::AxisAngle({0, 0, 1}, nan));
         }},
        {"infinite velocity",
         [&](Rigidbody2D& rb) {
             rb.SetVelocity({inf, 0});
         }},
        {"NaN angular velocity", [&](Rigidbody2D& rb) { rb.SetAngularVelocity(nan); }},
        {"infinite force",
         [&](Rigidbody2D& rb) {
             rb.AddForce({0, inf});
         }},
        {"NaN impulse",
         [&](Rigidbody2D& rb) {
             rb.AddForce({nan, 0}, ForceMode::Impulse);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ball = Ball(c.what, {2, 3});
        ball->SetVelocity({1, 0});
        Step();
        const Vec2 before = ball->Position();
        c.poke(*ball);
        Step();
        const Vec2 p = ball->Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
        EXPECT_NEAR(p.x, before.x + Runtime::kFixedDelta, 1e-3f) << "it goes on as it went";
        EXPECT_TRUE(std::isfinite(ball->Velocity().x) && std::isfinite(ball->AngularVelocity()));
        rt.Destroy(&ball->Object());
        Step();
    }
    // A body made where the transform holds NaN starts at the origin, and the object follows it.
    auto* born = Ball("Born", {nan, nan});
    born->SetVelocity({1, 0});
    Step();
    EXPECT_NEAR(born->Position().x, Runtime::kFixedDelta, 1e-3f);
    EXPECT_NEAR(born->Position().y, 0, 1e-3f);
}

TEST_F(Rigidbody2DTest, ForceLastsOneStepImpulseActsAtOnce) {
    physics.SetGravity({0, 0});
    EXPECT_EQ(physics.Gravity(), Vec2(0, 0));
    auto* ball = Ball("Ball", {0, 0});
    ball->SetMass(2);
    ball->AddForce({60, 0});
    ball->AddForce({60, 0});  // forces of a step add up
    EXPECT_EQ(ball->PendingForce(), Vec2(120, 0));
    Step();
    const float dv = 120.0f / 2.0f * Runtime::kFixedDelta;
    EXPECT_NEAR(ball->Velocity().x, dv, 1e-4f);
    EXPECT_EQ(ball->PendingForce(), Vec2(0, 0));
    Step(5);
    EXPECT_NEAR(ball->Velocity().x, dv, 1e-4f);

    ball->AddForce({0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(ball->Velocity().y, 2, 1e-5f);

    ball->SetKinematic(true);
    ball->AddForce({100, 100});
    EXPECT_EQ(ball->PendingForce(), Vec2(0, 0));  // only dynamic bodies are pushed
}

TEST_F(Rigidbody2DTest, SettingsReachTheBodyAndSurviveItsRecreation) {
    auto* ball = Ball("Ball", {0, 0});
    ball->SetMass(0.5f);
    ball->SetGravityScale(0.25f);
    ball->SetLinearDrag(0.3f);
    ball->SetAngularDrag(0.7f);
    ball->SetFreezeRotation(true);
    ball->SetMass(-1);  // refused
    ball->Object().SetActive(false);
    EXPECT_FALSE(ball->HasBody());
    ball->GetTransform().SetPosition({2, 3, 0});
    ball->Object().SetActive(true);
    ASSERT_TRUE(ball->HasBody());
    b2Body* b = ball->NativeBody();
    EXPECT_EQ(b->GetPosition(), b2Vec2(2, 3));
    EXPECT_FLOAT_EQ(b->GetMass(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetGravityScale(), 0.25f);
    EXPECT_FLOAT_EQ(b->GetLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.7f);
    EXPECT_TRUE(b->IsFixedRotation());
    // Mass stays what was set when the collider changes.
    ball->Object().GetComponent<CircleCollider2D>()->SetRadius(2);
    EXPECT_FLOAT_EQ(b->GetMass(), 0.5f);
}

TEST_F(Rigidbody2DTest, DeactivatedBodyTakesNoPartInCollisions) {
    physics.SetGravity({0, 0});
    auto* wall = Make("Wall", {0, 0})->AddComponent<BoxCollider2D>();
    auto* ball = Ball("Ball", {-2, 0}, 0.25f);
    wall->Object().SetActive(false);
    ball->SetVelocity({5, 0});
    Step(60);
    EXPECT_GT(ball->Position().x, 2.5f);  // passed where the wall was
    int enabled = 0;
    for (const b2Body* b = physics.Native().GetBodyList(); b; b = b->GetNext()) enabled += b->IsEnabled();
    EXPECT_EQ(enabled, 1);
}

// A pooled object comes back with the body it had, switched on where it is now and at its size now.
TEST_F(Rigidbody2DTest, AReactivatedColliderStandsWhereAndHowBigItIsNow) {
    physics.SetGravity({0, 0});
    auto* wall = Make("Wall", {0, 5})->AddComponent<BoxCollider2D>();
    wall->Object().SetActive(false);
    wall->GetTransform().SetPosition({0, 0, 0});
    wall->GetTransform().SetLocalScale({1, 4, 1});
    wall->Object().SetActive(true);
    EXPECT_TRUE(wall->OverlapPoint({0, 1.9f}));
    EXPECT_FALSE(wall->OverlapPoint({0, 5}));
    auto* ball = Ball("Ball", {-2, 1.5f}, 0.25f);
    ball->SetVelocity({5, 0});
    Step(60);
    EXPECT_LT(ball->Position().x, 0.0f);  // stopped by the tall wall, which was short and higher up
}

TEST_F(Rigidbody2DTest, APooledColliderFollowsTheWorldInUseAndOutlivesTheOneItWasKeptIn) {
    auto* kept = Make("Kept", {0, 0})->AddComponent<CircleCollider2D>();
    kept->Object().SetActive(false);
    EXPECT_FALSE(kept->HasFixture());
    EXPECT_FALSE(kept->OverlapPoint({0, 0}));
    {
        PhysicsWorld other;  // now in use: the kept body, in the first world, is not reused
        kept->Object().SetActive(true);
        EXPECT_TRUE(kept->OverlapPoint({0, 0}));
        EXPECT_EQ(other.Native().GetBodyCount(), 1);
        EXPECT_EQ(physics.Native().GetBodyCount(), 0);
        kept->Object().SetActive(false);  // kept in `other`, which then goes
    }
    // Its body went with that world (AddressSanitizer sees any touch of it); nothing is left in ours.
    kept->Object().SetActive(true);
    EXPECT_EQ(kept->HasFixture(), PhysicsWorld::Current() == &physics);
    rt.Destroy(&kept->Object());
    Step();
    EXPECT_EQ(physics.Native().GetBodyCount(), 0);
}

TEST_F(Rigidbody2DTest, CollidersMoveBetweenTheirOwnBodyAndTheRigidbody) {
    SceneObject* o = Make("O", {1, 1});
    auto* circle = o->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
    EXPECT_EQ(physics.Native().GetBodyCount(), 1);
    auto* rb = o->AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle->AttachedRigidbody(), rb);
    EXPECT_EQ(physics.Native().GetBodyCount(), 1);

    rb->SetEnabled(false);  // only the body goes: the collider stays, on a static body
    EXPECT_TRUE(circle->HasFixture());
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
    EXPECT_EQ(physics.Native().GetBodyCount(), 1);
    rb->SetEnabled(true);
    EXPECT_EQ(circle->AttachedRigidbody(), rb);
    EXPECT_EQ(physics.Native().GetBodyCount(), 1);

    rt.Destroy(o);
    Step();
    EXPECT_EQ(physics.Native().GetBodyCount(), 0);
}

TEST_F(Rigidbody2DTest, InterpolatesBetweenTheLastTwoSteps) {
    physics.SetGravity({0, 0});
    auto* ball = Ball("Ball", {0, 0});
    ball->GetTransform().SetPosition({0, 0, 3});
    ball->SetVelocity({6, 0});
    Step(2);
    const float x = ball->Position().x;
    const float step = 6 * Runtime::kFixedDelta;
    EXPECT_NEAR(physics.InterpolatedPosition(*ball, 0).x, x - step, 1e-4f);
    EXPECT_NEAR(physics.InterpolatedPosition(*ball, 0.5f).x, x - step / 2, 1e-4f);
    EXPECT_NEAR(physics.InterpolatedPosition(*ball, 1).x, x, 1e-4f);
    EXPECT_FLOAT_EQ(physics.InterpolatedPosition(*ball, 0.5f).z, 3);
    // Put somewhere by game code since the step: drawn where it was put.
    ball->GetTransform().SetPosition({-4, 1, 3});
    EXPECT_EQ(physics.InterpolatedPosition(*ball, 0.5f), Vec3(-4, 1, 3));
}

TEST(PhysicsWorldLifetime, WorldGoingFirstOrLastIsSafe) {
    for (bool worldFirst : {true, false}) {
        auto rt = std::make_unique<Runtime>();
        auto physics = std::make_unique<PhysicsWorld>();
        rt->AddSystem(physics.get());
        EXPECT_EQ(PhysicsWorld::Current(), physics.get());
        SceneObject* anchor = rt->CreateObject("Anchor");
        anchor->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
        SceneObject* ball = rt->CreateObject("Ball");
        auto* rb = ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>()->SetTrigger(true);
        ball->AddComponent<SpringJoint2D>()->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
        rt->RunFrame(Runtime::kFixedDelta);
        if (worldFirst) {
            physics.reset();
            EXPECT_EQ(PhysicsWorld::Current(), nullptr);
            EXPECT_FALSE(rb->HasBody());
            rt->RunFrame(Runtime::kFixedDelta);
            rt.reset();
        } else {
            rt.reset();
            physics.reset();
        }
    }
}

}  // namespace
}  // namespace physics_test
