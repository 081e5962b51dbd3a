#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TrailRenderer.hpp"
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

// A trail ends where its object is drawn: drawn between two steps, the object has not reached the
// latest step's point yet, and the trail must not run on ahead of it to there.
TEST(RenderInterpolation, ATrailEndsWhereItsObjectIsDrawn) {
    Runtime rt;
    engine::PhysicsWorld physics;
    engine::Renderer renderer({true, 540, 960});
    physics.SetGravity({0, 0});
    rt.AddSystem(&physics);
    rt.AddSystem(&renderer);
    auto* cam = rt.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->backgroundColor = engine::Color{0, 0, 0};
    auto* ball = rt.CreateObject("Ball");
    ball->GetTransform().SetPosition({-4, 0, 0});
    ball->AddComponent<engine::Rigidbody2D>()->SetVelocity({30, 0});  // 0.5 m per step
    auto* trail = ball->AddComponent<engine::TrailRenderer>();
    trail->width = 0.4f;
    trail->color = engine::Color{1, 1, 1};
    for (int i = 0; i < 6; ++i) rt.RunFrame(Runtime::kFixedDelta);

    renderer.RenderScene(0.0f);  // drawn at the step before the latest
    const engine::Vec3 drawn = ball->GetTransform().Position() - engine::Vec3(0.5f, 0, 0);
    auto brightness = [&](float dx) {
        const engine::Vec2 p = cam->WorldToPixel(drawn + engine::Vec3(dx, 0, 0));
        return renderer.ReadPixel(int(p.x), int(p.y)).r;
    };
    EXPECT_GT(brightness(-0.3f), 0.5f) << "the trail behind it";
    EXPECT_LT(brightness(0.2f), 0.05f) << "nothing ahead of it";
    rt.RemoveSystem(&renderer);
    rt.RemoveSystem(&physics);
}

}  // namespace
