/*
 * Checks that a moving body is drawn between its last two physics positions while a bodiless
 * object is drawn exactly where it stands. Probes on both record the position and alpha they get
 * when the renderer draws them.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace {

using engine::Runtime;

struct Probe : engine::WorldDrawable {
    engine::Vec3 seen;
    // Below any real blend factor, so a probe that was never drawn fails the alpha check.
    float alphaSeen = -1;
    void DrawWorld(engine::Renderer&, const engine::Camera&, float alpha) override {
        seen = DrawPosition(alpha);
        alphaSeen = alpha;
    }
};

// Bodies draw between their last two physics steps, so motion stays smooth at any frame rate.
TEST(RenderInterpolation, BodiesDrawBetweenTheLastTwoSteps) {
    Runtime rt;
    engine::PhysicsWorld physics;
    engine::Renderer renderer({true, 60, 100});
    physics.SetGravity({0, 0});
    rt.AddSystem(&physics);
    rt.AddSystem(&renderer);
    rt.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    auto* ball = rt.CreateObject("Ball");
    auto* body = ball->AddComponent<engine::Rigidbody2D>();
    body->SetVelocity({6, 0});  // 0.1 m per step
    auto* probe = ball->AddComponent<Probe>();
    auto* still = rt.CreateObject("Still")->AddComponent<Probe>();
    still->GetTransform().SetPosition({-1, 2, 0});

    rt.RunFrame(Runtime::kFixedDelta * 1.5);  // one step, half a step left over
    ASSERT_NEAR(probe->alphaSeen, 0.5f, 1e-3f);
    const float x = ball->GetTransform().Position().x;
    EXPECT_NEAR(x, 0.1f, 1e-3f);
    // The one step took the body from 0 to 0.1, so at alpha 0.5 it is drawn at 0.05.
    EXPECT_NEAR(probe->seen.x, x - 0.05f, 2e-3f);
    EXPECT_EQ(still->seen, engine::Vec3(-1, 2, 0));
    // Declared after rt, both systems are destroyed before it, so they are unregistered first.
    rt.RemoveSystem(&renderer);
    rt.RemoveSystem(&physics);
}

}  // namespace
