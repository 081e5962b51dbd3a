/*
 * Template for the player's ball: a dynamic body on a spring joint, the PlayerMove component that
 * controls it, and the visuals for trail, spring, flight preview and the ball itself. Mass, drag
 * and spring values come from the shared tuning constants, so the feel is changed there and not
 * here. No anchor is connected to the joint at this point; the template sets only its frequency,
 * damping and length.
 */
#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "core/Names.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "gameplay/FlightPreview.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/SpringLook.hpp"

namespace content::templates {

engine::Template Ball() {
    return {"Player", [](engine::SceneObject& o) {
                o.SetTag(names::tag::kPlayer);
                // Collider and look are sized in the ball's own units, so the template scale gives
                // the spawned size and each catch's +0.2 adds a twentieth of it.
                const float s = tuning::kBallTemplateScale;
                // Dividing by the scale cancels the transform's scaling. With a scale of 4, the
                // local radius is a quarter of kBallRadius and comes back to the full kBallRadius
                // once scaled.
                const float r = tuning::kBallRadius / s;
                o.GetTransform().SetLocalScale({s, s, s});
                auto* body = o.AddComponent<engine::Rigidbody2D>();
                body->SetMass(tuning::kBallMass);
                body->SetGravityScale(tuning::kBallGravityScale);
                body->SetLinearDrag(tuning::kBallDrag);
                body->SetAngularDrag(tuning::kBallAngularDrag);
                o.AddComponent<engine::CircleCollider2D>()->SetRadius(r);
                auto* joint = o.AddComponent<engine::SpringJoint2D>();
                joint->SetFrequency(tuning::kSpringFrequency);
                joint->SetDampingRatio(tuning::kSpringDamping);
                joint->SetDistance(tuning::kSpringDistance);
                o.AddComponent<Tarvel::PlayerMove>();

                auto* trail = o.AddComponent<engine::TrailRenderer>();
                trail->time = 0.35f;
                // The width is based on the unscaled kBallRadius, not on r: 1.6 radii is 80
                // percent of the ball's diameter, slightly narrower than the ball.
                trail->width = tuning::kBallRadius * 1.6f;
                trail->color = engine::Color(art::kSnow.r, art::kSnow.g, art::kSnow.b, 0.55f);
                trail->sortingOrder = 9;
                auto* spring = o.AddComponent<Tarvel::SpringLook>();
                spring->color = engine::Color(art::kSun.r, art::kSun.g, art::kSun.b, 0.8f);
                // The sorting orders form one stack: spring 4, below the anchor point's 5, then
                // preview 8, trail 9 and the ball at 10. Keep these relations when changing any of
                // them.
                spring->sortingOrder = 4;
                auto* preview = o.AddComponent<Tarvel::FlightPreview>();
                preview->color = engine::Color(art::kSnow.r, art::kSnow.g, art::kSnow.b, 0.8f);
                preview->sortingOrder = 8;
                auto* look = o.AddComponent<engine::ShapeRenderer>();
                look->kind = engine::ShapeRenderer::Kind::Circle;
                look->size = {r * 2.0f, r * 2.0f};
                look->color = art::kSnow;
                look->sortingOrder = 10;
            }};
}

}  // namespace content::templates
