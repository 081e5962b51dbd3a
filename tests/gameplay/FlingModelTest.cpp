// The scratch model must fly a fling the way the physics world does, or the autoplayer aims wrong.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "gameplay/FlingModel.hpp"

namespace {

using engine::Vec2;
using Tarvel::BallState;
using Tarvel::FlingModel;
using Tarvel::FlingTuning;

struct FlingCase {
    const char* name;
    FlingTuning tuning;
    Vec2 anchor;
    Vec2 release;
};

FlingTuning Tuned(float hz, float damping, float rest, float mass, float drag, float gravityY = -9.81f) {
    FlingTuning t;
    t.springFrequency = hz;
    t.springDamping = damping;
    t.springDistance = rest;
    t.mass = mass;
    t.linearDrag = drag;
    t.gravity = {0.0f, gravityY};
    return t;
}

// Flies the same release in a real world: the ball put at rest at the release point as a drag
// leaves it, the spring cut after the model's spring steps, then free flight.
std::vector<Vec2> FlyInWorld(const FlingCase& c, int freeSteps) {
    engine::Runtime rt;
    engine::PhysicsWorld world;
    rt.AddSystem(&world);
    world.SetGravity(c.tuning.gravity);
    engine::SceneObject* anchorObject = rt.CreateObject("Anchor");
    anchorObject->GetTransform().SetPosition({c.anchor.x, c.anchor.y, 0});
    auto* anchor = anchorObject->AddComponent<engine::Rigidbody2D>();
    anchor->SetBodyType(engine::BodyType::Static);
    engine::SceneObject* ballObject = rt.CreateObject("Ball");
    ballObject->GetTransform().SetPosition({c.anchor.x, c.anchor.y - c.tuning.springDistance, 0});
    auto* ball = ballObject->AddComponent<engine::Rigidbody2D>();
    ball->SetMass(c.tuning.mass);
    ball->SetLinearDrag(c.tuning.linearDrag);
    ballObject->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* joint = ballObject->AddComponent<engine::SpringJoint2D>();
    joint->SetFrequency(c.tuning.springFrequency);
    joint->SetDampingRatio(c.tuning.springDamping);
    joint->SetDistance(c.tuning.springDistance);
    joint->SetConnectedBody(anchor);
    // Hang and swing a little first, so the joint carries an impulse from before the release.
    for (int i = 0; i < 30; ++i) rt.RunFrame(engine::Runtime::kFixedDelta);
    // The release leaves the ball at rest where the drag put it.
    ballObject->GetTransform().SetPosition({c.release.x, c.release.y, 0});
    ball->SetVelocity({0, 0});

    const FlingModel model(c.tuning);
    std::vector<Vec2> path;
    for (int k = 1; k <= model.SpringSteps() + freeSteps; ++k) {
        rt.RunFrame(engine::Runtime::kFixedDelta);
        path.push_back(ball->Position());
        if (k == model.SpringSteps()) joint->SetEnabled(false);
    }
    return path;
}

TEST(FlingModelTest, FollowsThePhysicsWorldThroughTheSpringAndTheFlight) {
    const FlingCase cases[] = {
        {"straight down, undamped", Tuned(1.0f, 0.0f, 1.5f, 1.0f, 0.0f), {0, 0}, {0, -5}},
        {"down and aside, damped", Tuned(1.2f, 0.3f, 1.0f, 1.0f, 0.2f), {2, 7}, {4.5f, 2.8f}},
        {"heavy, sideways", Tuned(0.8f, 0.1f, 2.0f, 2.5f, 0.0f), {-1, 3}, {-5.5f, 2.0f}},
        {"above the anchor, short", Tuned(1.5f, 0.0f, 1.0f, 0.5f, 0.5f), {0, 0}, {0.4f, 1.2f}},
    };
    constexpr int kFreeSteps = 120;
    for (const FlingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> real = FlyInWorld(c, kFreeSteps);
        const FlingModel model(c.tuning);
        BallState ball{c.release, {}};
        for (size_t k = 0; k < real.size(); ++k) {
            if (static_cast<int>(k) < model.SpringSteps()) {
                model.StepOnSpring(ball, c.anchor);
            } else {
                model.StepFree(ball);
            }
            ASSERT_LT((ball.position - real[k]).Length(), 2e-3f) << "step " << k + 1;
        }
    }
}

// Records the frame in which a wait of the release time ends, counted from the frame it starts in.
class ReleaseClock : public engine::Component {
public:
    float seconds = 0.25f;
    long long startFrame = -1, endFrame = -1;
    void Begin() {
        startFrame = engine::Runtime::Current().FrameCount();
        StartTask(Run());
    }

private:
    engine::Task Run() {
        co_await engine::Wait(seconds);
        endFrame = engine::Runtime::Current().FrameCount();
    }
};

TEST(FlingModelTest, SpringStepsMatchTheReleaseTaskOfTheBall) {
    // The release frame steps with the spring on, and so does the frame whose task cuts it.
    for (float hz : {1.0f, 2.0f, 0.8f, 1.5f, 3.0f}) {
        SCOPED_TRACE(hz);
        engine::Runtime rt;
        auto* clock = rt.CreateObject("Clock")->AddComponent<ReleaseClock>();
        clock->seconds = 1.0f / (hz * 4.0f);
        rt.RunFrame(engine::Runtime::kFixedDelta);
        rt.RunFrame(engine::Runtime::kFixedDelta);
        clock->Begin();
        for (int i = 0; i < 200 && clock->endFrame < 0; ++i) rt.RunFrame(engine::Runtime::kFixedDelta);
        FlingTuning t;
        t.springFrequency = hz;
        EXPECT_EQ(FlingModel(t).SpringSteps(), clock->endFrame - clock->startFrame + 1);
    }
}

}  // namespace
