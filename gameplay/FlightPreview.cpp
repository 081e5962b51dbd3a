#include "gameplay/FlightPreview.hpp"

#include <algorithm>

#include "autoplay/FlingModel.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "gameplay/PlayerMove.hpp"

namespace Tarvel {

void FlightPreview::Dots(std::vector<engine::Vec2>& out) const {
    out.clear();
    const auto* move = Object().GetComponent<PlayerMove>();
    const auto* body = Object().GetComponent<engine::Rigidbody2D>();
    const auto* joint = Object().GetComponent<engine::SpringJoint2D>();
    const engine::Rigidbody2D* anchor = joint ? joint->ConnectedBody() : nullptr;
    if (!move || !move->IsMove || !body || !anchor) return;

    Autoplay::FlingTuning t;
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) t.gravity = world->Gravity();
    t.gravityScale = body->GravityScale();
    t.mass = body->Mass();
    t.linearDrag = body->LinearDrag();
    t.springFrequency = joint->Frequency();
    t.springDamping = joint->DampingRatio();
    t.springDistance = joint->Distance();
    t.step = engine::Runtime::kFixedDelta;
    const Autoplay::FlingModel model(t);

    // Let go from rest where the ball is held.
    Autoplay::BallState ball{GetTransform().Position().XY(), {}};
    const engine::Vec2 at = anchor->GetTransform().Position().XY();
    const int steps = std::max(1, static_cast<int>(seconds / t.step));
    const int every = std::max(1, stepsPerDot);
    for (int k = 1; k <= steps; ++k) {
        if (k <= model.SpringSteps()) {
            model.StepOnSpring(ball, at);
        } else {
            model.StepFree(ball);
        }
        if (k % every == 0) out.push_back(ball.position);
    }
}

engine::Color FlightPreview::DotColour(engine::Color base, size_t i, size_t n) {
    const size_t half = (n + 1) / 2;
    if (i < half) return base;
    base.a *= 1.0f - static_cast<float>(i + 1 - half) / static_cast<float>(n + 1 - half);
    return base;
}

void FlightPreview::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera, float) {
    Dots(dots_);
    const float ppu = camera.PixelsPerUnit();
    // Each dot's alpha follows its place in a line whose length changes: one white dot, tinted.
    renderer.SetShapeUse(engine::ShapeUse::kFading);
    for (size_t i = 0; i < dots_.size(); ++i) {
        const engine::Vec2 at = camera.WorldToPixel({dots_[i].x, dots_[i].y, 0.0f});
        if (rimColor.a > 0.0f)
            renderer.FillCircle(at, (dotRadius + rimWidth) * ppu, DotColour(rimColor, i, dots_.size()));
        renderer.FillCircle(at, dotRadius * ppu, DotColour(color, i, dots_.size()));
    }
}

}  // namespace Tarvel
