// The planner's chosen fling, flown in the real physics world, must catch the next point and keep
// clear of the blocks, the way the catch and the bursts of the game count contacts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "autoplay/FlingPlanner.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"

namespace {

using engine::Vec2;
using Tarvel::FlingTuning;
using Tarvel::PlayView;
using Tarvel::SeenBox;
using Tarvel::Autoplay::FlingPlan;
using Tarvel::Autoplay::FlingPlanner;
using Tarvel::Autoplay::FlingPrediction;

FlingTuning StageTuning() {
    FlingTuning t;
    t.springFrequency = 1.0f;
    t.springDamping = 0.2f;
    t.springDistance = 1.0f;
    t.mass = 1.0f;
    t.linearDrag = 0.1f;
    return t;
}

// What the real world did with one fling: the step of the first target contact after the cut (0 if
// none), whether the target was touched while the spring still held, and blocks burst in flight.
struct RealFlight {
    int catchStep = 0;
    bool touchedEarly = false;
    int burstsBeforeCatch = 0;
};

RealFlight FlyInWorld(const FlingTuning& tuning, const PlayView& view, Vec2 release) {
    engine::Runtime rt;
    engine::PhysicsWorld world;
    rt.AddSystem(&world);
    world.SetGravity(tuning.gravity);
    auto place = [&rt](const char* name, Vec2 at) {
        engine::SceneObject* o = rt.CreateObject(name);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        return o;
    };
    auto* anchor = place("Anchor", view.anchor)->AddComponent<engine::Rigidbody2D>();
    anchor->SetBodyType(engine::BodyType::Static);
    auto* target = place("Target", view.target.centre)->AddComponent<engine::CircleCollider2D>();
    target->SetRadius(view.target.radius);
    target->SetTrigger(true);
    std::vector<engine::BoxCollider2D*> blocks;
    for (const SeenBox& b : view.blocks) {
        auto* box = place("Block", b.centre)->AddComponent<engine::BoxCollider2D>();
        box->SetSize(b.halfSize * 2.0f);
        box->SetTrigger(true);
        blocks.push_back(box);
    }
    engine::SceneObject* ballObject = place("Ball", release);
    auto* ball = ballObject->AddComponent<engine::Rigidbody2D>();
    ball->SetMass(tuning.mass);
    ball->SetLinearDrag(tuning.linearDrag);
    ballObject->AddComponent<engine::CircleCollider2D>()->SetRadius(view.ball.radius);
    auto* joint = ballObject->AddComponent<engine::SpringJoint2D>();
    joint->SetFrequency(tuning.springFrequency);
    joint->SetDampingRatio(tuning.springDamping);
    joint->SetDistance(tuning.springDistance);
    joint->SetConnectedBody(anchor);

    RealFlight out;
    int step = 0;
    const int springSteps = FlingPlanner(tuning).Model().SpringSteps();
    engine::Disposable onTarget = target->OnTriggerEnter().Subscribe([&](engine::Collider2D* const&) {
        if (step <= springSteps) {
            out.touchedEarly = true;
        } else if (out.catchStep == 0) {
            out.catchStep = step;
        }
    });
    std::vector<engine::Disposable> onBlocks;
    for (auto* box : blocks) {
        onBlocks.push_back(box->OnTriggerEnter().Subscribe([&](engine::Collider2D* const&) {
            if (step > springSteps && out.catchStep == 0) ++out.burstsBeforeCatch;
        }));
    }
    for (step = 1; step <= springSteps + 210 && out.catchStep == 0; ++step) {
        rt.RunFrame(engine::Runtime::kFixedDelta);
        if (step == springSteps) joint->SetEnabled(false);
    }
    return out;
}

PlayView View(Vec2 anchor, Vec2 target, float ballRadius = 0.3f, std::vector<SeenBox> blocks = {}) {
    PlayView v;
    v.anchor = anchor;
    v.ball = {{anchor.x, anchor.y - 1.0f}, ballRadius};
    v.target = {target, 0.5f};
    v.blocks = std::move(blocks);
    return v;
}

void ExpectCatchesInTheWorld(const PlayView& view) {
    const FlingTuning tuning = StageTuning();
    FlingPlanner planner(tuning);
    const FlingPlan plan = planner.Plan(view);
    ASSERT_TRUE(plan.catches);
    EXPECT_LE((plan.release - view.anchor).Length(), tuning.maxDistance + 1e-4f);
    EXPECT_GT(plan.margin, 0.5f);
    const RealFlight real = FlyInWorld(tuning, view, plan.release);
    EXPECT_FALSE(real.touchedEarly);
    EXPECT_GT(real.catchStep, 0);
    EXPECT_EQ(real.burstsBeforeCatch, 0);
    // The model saw the catch where the world has it: the contact arrives one step after the overlap.
    EXPECT_NEAR(real.catchStep, plan.prediction.step + 1, 1);
}

TEST(FlingPlannerTest, OpenStretchesAreCaughtInTheRealWorld) {
    const struct {
        const char* name;
        PlayView view;
    } cases[] = {
        {"opening, aside", View({0, 0}, {-3.0f, 4.0f})},
        {"straight up", View({0, 0}, {0.0f, 5.0f})},
        {"far and aside", View({1, 10}, {3.0f, 17.0f})},
        {"big ball", View({0, 0}, {1.5f, 6.0f}, 1.4f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCatchesInTheWorld(c.view);
    }
}

// Where the ball flying a release is once it has risen to `height`, in free flight.
Vec2 PathAt(const FlingPlanner& planner, const PlayView& view, Vec2 release, float height) {
    const auto& model = planner.Model();
    Tarvel::BallState ball{release, {}};
    for (int k = 1; k <= model.SpringSteps() + model.FlightSteps(); ++k) {
        if (k <= model.SpringSteps()) {
            model.StepOnSpring(ball, view.anchor);
        } else {
            model.StepFree(ball);
            if (ball.position.y >= height) break;
        }
    }
    return ball.position;
}

TEST(FlingPlannerTest, TakesAnotherArcWhenABlockSitsOnTheFirst) {
    // A block put right on the way the planner takes through an open stretch: flings are nearly
    // straight through the anchor, so the way round is a slower, higher arc to a point off to the
    // side, which must still catch in the real world and burst nothing.
    const FlingTuning tuning = StageTuning();
    FlingPlanner planner(tuning);
    const struct {
        Vec2 target;
        float blockHeight;
    } cases[] = {{{-3.0f, 4.0f}, 2.5f}, {{3.0f, 4.5f}, 2.5f}, {{2.5f, 6.0f}, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.x);
        PlayView view = View({0, 0}, c.target);
        const FlingPlan open = planner.Plan(view);
        ASSERT_TRUE(open.catches);
        view.blocks.push_back({PathAt(planner, view, open.release, c.blockHeight), {0.35f, 0.35f}, 15.0f});
        ASSERT_EQ(planner.Predict(view, open.release).outcome, FlingPrediction::Outcome::Burst);
        ExpectCatchesInTheWorld(view);
    }
}

TEST(FlingPlannerTest, ABlockAcrossTheOnlyWayLeavesABurstJustBeforeThePoint) {
    // Straight above, every catching fling shares one corridor. With a block across it there is no
    // catch; the best left is to burst the block as near the point as can be and hope the push
    // still lets it catch, and that is better than a sure miss.
    const FlingTuning tuning = StageTuning();
    FlingPlanner planner(tuning);
    for (float blockY : {2.0f, 4.5f}) {
        SCOPED_TRACE(blockY);
        const PlayView view = View({0, 0}, {0.0f, 6.0f}, 0.3f, {{{0.0f, blockY}, {0.6f, 0.35f}, 0.0f}});
        const FlingPlan plan = planner.Plan(view);
        EXPECT_FALSE(plan.catches);
        ASSERT_EQ(plan.prediction.outcome, FlingPrediction::Outcome::Burst);
        EXPECT_GT(plan.prediction.catchAfterBurst, plan.prediction.step);
    }
}

TEST(FlingPlannerTest, OutOfReachGivesTheNearestMissWithinTheDragLimit) {
    const FlingTuning tuning = StageTuning();
    FlingPlanner planner(tuning);
    const PlayView view = View({0, 0}, {0.0f, 60.0f});
    const FlingPlan plan = planner.Plan(view);
    EXPECT_FALSE(plan.catches);
    EXPECT_LE((plan.release - view.anchor).Length(), tuning.maxDistance + 1e-4f);
    EXPECT_EQ(planner.Predict(view, plan.release).outcome, FlingPrediction::Outcome::Miss);
    // Nothing flies closer than the miss it chose.
    for (int a = 0; a < FlingPlanner::kAngles; a += 7) {
        const Vec2 release =
            view.anchor + FlingPlanner::GridOffset(a, FlingPlanner::kRadii - 1, tuning.maxDistance);
        EXPECT_GE(planner.Predict(view, release).closest, plan.prediction.closest);
    }
}

TEST(FlingPlannerTest, APointTouchedWhileTheSpringHoldsIsNoCatch) {
    // Target right beside the anchor: any fling passes through it before the cut, and then only
    // a fling that leaves it and comes back counts.
    const FlingTuning tuning = StageTuning();
    FlingPlanner planner(tuning);
    const PlayView view = View({0, 0}, {0.0f, -1.0f}, 0.3f);
    const FlingPrediction p = planner.Predict(view, {0.0f, -1.2f});
    EXPECT_NE(p.outcome, FlingPrediction::Outcome::Catch);
    const RealFlight real = FlyInWorld(tuning, view, {0.0f, -1.2f});
    EXPECT_TRUE(real.touchedEarly);
    EXPECT_EQ(real.catchStep, 0);
}

}  // namespace
