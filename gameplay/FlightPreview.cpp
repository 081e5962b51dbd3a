/*
 * Simulates the fling that letting go now would give and draws it as dots. Dots copies the ball's
 * body, spring and world settings into a FlingModel, steps a ball from rest, first on the spring
 * and then free, and samples its position at regular steps. DrawWorld asks for that line again on
 * each draw and paints it, with a warning from the first block touched.
 */
#include "gameplay/FlightPreview.hpp"

#include <algorithm>

#include "engine/core/GameTime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "gameplay/FlingModel.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/StageEyes.hpp"

namespace Tarvel {

void FlightPreview::Dots(std::vector<engine::Vec2>& out, int* firstHit, engine::Vec2* hitAt) const {
    out.clear();
    if (firstHit) *firstHit = -1;
    const auto* move = Object().GetComponent<PlayerMove>();
    const auto* body = Object().GetComponent<engine::Rigidbody2D>();
    const auto* joint = Object().GetComponent<engine::SpringJoint2D>();
    const engine::Rigidbody2D* anchor = joint ? joint->ConnectedBody() : nullptr;
    // The outputs are already reset here, so a ball that is not being dragged yields no dots and
    // no hit.
    if (!move || !move->IsMove || !body || !anchor) return;

    FlingTuning t;
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) t.gravity = world->Gravity();
    t.gravityScale = body->GravityScale();
    t.mass = body->Mass();
    t.linearDrag = body->LinearDrag();
    t.springFrequency = joint->Frequency();
    t.springDamping = joint->DampingRatio();
    t.springDistance = joint->Distance();
    t.step = engine::Time::kFixedDelta;
    const FlingModel model(t);

    // Let go from rest where the ball is held.
    BallState ball{GetTransform().Position().XY(), {}};
    const engine::Vec2 at = anchor->GetTransform().Position().XY();
    const int steps = std::max(1, static_cast<int>(seconds / t.step));
    const int every = std::max(1, stepsPerDot);
    SeenCircle shape;
    // The stage is looked at only when the caller wants the hit and the ball has a circle to test.
    const bool watch = firstHit && SeeCircle(Object(), &shape);
    if (watch) LookAtStage(Object(), _view);
    bool hit = false;
    for (int k = 1; k <= steps; ++k) {
        if (k <= model.SpringSteps()) {
            model.StepOnSpring(ball, at);
        } else {
            model.StepFree(ball);
            // Only the first touch is recorded; the ball then flies on as if the block were not
            // there, so the line keeps its length.
            if (watch && !hit) {
                shape.centre = ball.position;
                for (const SeenBox& b : _view.blocks) {
                    if (!Touches(shape, b)) continue;
                    hit = true;
                    *firstHit = static_cast<int>((k - 1) / every);  // the next dot from here
                    if (hitAt) *hitAt = ball.position;
                    break;
                }
            }
        }
        if (k % every == 0) out.push_back(ball.position);
    }
    // A hit after the last dot has no dot to mark: 26 steps at 3 per dot make 8 dots, and a hit at
    // step 25 gives index 8, so it is dropped. hitAt keeps its value then, so check firstHit
    // before using it.
    if (firstHit && *firstHit >= static_cast<int>(out.size())) *firstHit = -1;
}

engine::Color FlightPreview::DotColour(engine::Color base, size_t i, size_t n) {
    const size_t half = (n + 1) / 2;
    if (i < half) return base;
    // For n = 8, dots 0 to 3 keep full alpha and dots 4 to 7 get 0.8, 0.6, 0.4 and 0.2 of it, so
    // even the last stays above zero.
    base.a *= 1.0f - static_cast<float>(i + 1 - half) / static_cast<float>(n + 1 - half);
    return base;
}

void FlightPreview::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera, float) {
    int firstHit = -1;
    engine::Vec2 hitAt;
    Dots(_dots, &firstHit, &hitAt);
    const float ppu = camera.PixelsPerUnit();
    // Each dot's alpha follows its place in a line whose length changes: one white dot, tinted.
    renderer.SetShapeUse(engine::ShapeUse::kFading);
    for (size_t i = 0; i < _dots.size(); ++i) {
        const engine::Vec2 px = camera.WorldToPixel({_dots[i].x, _dots[i].y, 0.0f});
        const bool warned = firstHit >= 0 && static_cast<int>(i) >= firstHit;
        // The wider rim goes down first, so only its edge shows round the dot.
        if (rimColor.a > 0.0f)
            renderer.FillCircle(px, (dotRadius + rimWidth) * ppu, DotColour(rimColor, i, _dots.size()));
        // A warned dot keeps its strength: the hit is what the player must see.
        const engine::Color c = warned ? warnColor : DotColour(color, i, _dots.size());
        renderer.FillCircle(px, (warned ? dotRadius * 1.25f : dotRadius) * ppu, c);
    }
    if (firstHit >= 0) {
        // Where the ball would meet the block: a ring round the spot, dark-edged like the dots.
        const engine::Vec2 px = camera.WorldToPixel({hitAt.x, hitAt.y, 0.0f});
        const float r = 0.28f * ppu;
        if (rimColor.a > 0.0f) renderer.FillCircle(px, r + rimWidth * ppu, rimColor);
        renderer.FillCircle(px, r, warnColor);
        // The ring is stacked discs: this smaller one covers the middle of the warning disc,
        // leaving a band 0.07 units wide.
        renderer.FillCircle(px, r - 0.07f * ppu, rimColor.a > 0.0f ? rimColor : engine::Color(0, 0, 0, 0.6f));
    }
}

}  // namespace Tarvel
