/*
 * Template for a point the ball can catch on: a static body with a circular trigger, the
 * PointController that handles it, and the shapes that draw it. The setup function runs on a fresh
 * object and adds everything in one pass. The three shapes are components of the same type on one
 * object, so RingPulse is given pointers to the two it animates instead of looking them up.
 */
#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/RingPulse.hpp"

namespace content::templates {

engine::Template AnchorPoint() {
    return {"Point", [](engine::SceneObject& o) {
                // Static: a point never moves by physics, only when its pool or a catch places it.
                o.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType::Static);
                auto* trigger = o.AddComponent<engine::CircleCollider2D>();
                trigger->SetRadius(tuning::kPointRadius);
                // As a trigger it reports overlaps without pushing the ball away.
                trigger->SetTrigger(true);
                o.AddComponent<Tarvel::PointController>()->_catchParticle = CatchParticle();

                auto* ring = o.AddComponent<engine::ShapeRenderer>();
                ring->kind = engine::ShapeRenderer::Kind::Ring;
                // Size is a diameter, so twice the trigger radius makes the visible ring match the
                // area that catches.
                ring->size = {tuning::kPointRadius * 2.0f, tuning::kPointRadius * 2.0f};
                ring->thickness = 0.12f;
                ring->color = art::kSun;
                ring->sortingOrder = 5;
                auto* hub = o.AddComponent<engine::ShapeRenderer>();
                hub->kind = engine::ShapeRenderer::Kind::Circle;
                hub->size = {0.16f, 0.16f};
                hub->color = art::kSun;
                hub->sortingOrder = 5;
                auto* wave = o.AddComponent<engine::ShapeRenderer>();
                wave->kind = engine::ShapeRenderer::Kind::Ring;
                wave->size = ring->size;
                wave->thickness = 0.08f;
                wave->color = art::kSnow;
                wave->sortingOrder = 5;
                // The wave starts switched off, at the same size as the ring, and is left to
                // RingPulse.
                wave->SetEnabled(false);
                auto* pulse = o.AddComponent<Tarvel::RingPulse>();
                pulse->ring = ring;
                pulse->wave = wave;
            }};
}

}  // namespace content::templates
