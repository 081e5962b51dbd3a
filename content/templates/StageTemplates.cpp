#include "content/templates/StageTemplates.hpp"

#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "core/BallColours.hpp"
#include "core/DataManager.hpp"
#include "core/Names.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/ParticleBurst.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/BallSquash.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/DragSteadyCamera.hpp"
#include "gameplay/FlightPreview.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/RingPulse.hpp"
#include "gameplay/SpringLook.hpp"
#include "gameplay/StretchFraming.hpp"

namespace content::templates {

namespace {
// The ball's and the rings' rims, the same ink as the blocks' outline.
constexpr engine::Color kRim = engine::Color::FromBytes(28, 20, 36);
}  // namespace

engine::Template Ball() {
    return {"Player", [](engine::SceneObject& o) {
                o.SetTag(names::tag::kPlayer);
                // Collider and look are sized in the ball's own units, so the template scale gives
                // the spawned size and each catch's +0.2 adds a twentieth of it.
                const float s = tuning::kBallTemplateScale;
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
                trail->width = tuning::kBallRadius * 1.6f;
                trail->color = art::kSnow.WithAlpha(0.55f);
                trail->sortingOrder = 9;
                auto* spring = o.AddComponent<Tarvel::SpringLook>();
                spring->color = art::kSun.WithAlpha(0.8f);
                spring->sortingOrder = 4;
                auto* preview = o.AddComponent<Tarvel::FlightPreview>();
                preview->color = art::kSnow.WithAlpha(0.9f);
                preview->rimColor = kRim.WithAlpha(0.9f);
                preview->sortingOrder = 8;
                // The catch's flash, under the rim: it swells from the ball and fades.
                auto* glow = o.AddComponent<engine::ShapeRenderer>();
                glow->kind = engine::ShapeRenderer::Kind::Circle;
                glow->size = {r * 2.3f, r * 2.3f};
                glow->color = art::kSnow;
                glow->sortingOrder = 10;
                glow->SetEnabled(false);
                // A dark rim around the chosen colour: on the lightest backgrounds a catch gives
                // the rim stands out where no light fill can.
                auto* rim = o.AddComponent<engine::ShapeRenderer>();
                rim->kind = engine::ShapeRenderer::Kind::Circle;
                rim->size = {r * 2.3f, r * 2.3f};
                rim->color = kRim;
                rim->sortingOrder = 10;
                auto* look = o.AddComponent<engine::ShapeRenderer>();
                look->kind = engine::ShapeRenderer::Kind::Circle;
                look->size = {r * 2.0f, r * 2.0f};
                const long long best = Tarvel::DataManager::Instance().USER->score.Value();
                look->color = Tarvel::BallColours::All()[Tarvel::BallColours::Chosen(best)].color;
                look->sortingOrder = 10;
                auto* squash = o.AddComponent<Tarvel::BallSquash>();
                squash->fill = look;
                squash->rim = rim;
                squash->glow = glow;
            }};
}

engine::Template AnchorPoint() {
    return {"Point", [](engine::SceneObject& o) {
                // Static: a point never moves by physics, only when its pool or a catch places it.
                o.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType::Static);
                auto* trigger = o.AddComponent<engine::CircleCollider2D>();
                trigger->SetRadius(tuning::kPointRadius);
                trigger->SetTrigger(true);
                o.AddComponent<Tarvel::PointController>()->_catchParticle = CatchParticle();

                // The yellow ring between two dark edges: on the lighter backgrounds a catch gives
                // the yellow alone falls under 3:1, the dark edges stand out there.
                auto* rim = o.AddComponent<engine::ShapeRenderer>();
                rim->kind = engine::ShapeRenderer::Kind::Ring;
                rim->size = {tuning::kPointRadius * 2.0f + 0.08f, tuning::kPointRadius * 2.0f + 0.08f};
                rim->thickness = 0.12f + 0.08f;
                rim->color = kRim;
                rim->sortingOrder = 5;
                auto* ring = o.AddComponent<engine::ShapeRenderer>();
                ring->kind = engine::ShapeRenderer::Kind::Ring;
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
                wave->SetEnabled(false);
                auto* pulse = o.AddComponent<Tarvel::RingPulse>();
                pulse->ring = ring;
                pulse->rim = rim;
                pulse->wave = wave;
            }};
}

namespace {
// Adds one filled layer of the crate and returns it, so that a caller can replace the default
// corner radius of 0.08 with one that suits a smaller layer.
engine::ShapeRenderer* Box(engine::SceneObject& o, engine::Vec2 size, engine::Color color, int order) {
    auto* r = o.AddComponent<engine::ShapeRenderer>();
    r->kind = engine::ShapeRenderer::Kind::RoundedBox;
    r->size = size;
    r->cornerRadius = 0.08f;
    r->color = color;
    r->sortingOrder = order;
    return r;
}
}  // namespace

engine::Template Block() {
    return {"Block", [](engine::SceneObject& o) {
                auto* trigger = o.AddComponent<engine::BoxCollider2D>();
                // The same size as the outermost box drawn below, so contact begins at the visible
                // edge. As a trigger it reports the ball without stopping it.
                trigger->SetSize(tuning::kBlockSize);
                trigger->SetTrigger(true);
                auto* block = o.AddComponent<Tarvel::BlockController>();
                block->_blokenParticle = BrokenBlockParticle();
                // A short jolt: about a quarter unit of jitter that stops within half a second
                // (the shaker's measure decays by the frame time per frame, from 0.016 to 0.01).
                block->shakeAmount = 1.5f;
                block->shakeDuration = 0.016f;

                // A crate of four tiles with dark seams between them: it reads as something that
                // breaks. Its edge is a dark outline around a light rim, so whatever the background
                // (mid tones, reddish ones included) one of the two stands out from it.
                const engine::Vec2 s = tuning::kBlockSize;
                const engine::Color seam = engine::Color::FromBytes(150, 60, 56);
                // Layers go from the outside in, and all share order 3, so the number does not
                // separate them; keep this sequence. On a block 1 unit wide, the 0.88 box leaves
                // 0.06 of dark outline per side, and the 0.72 box leaves 0.08 of light rim.
                Box(o, s, engine::Color::FromBytes(28, 20, 36), 3);
                Box(o, {s.x * 0.88f, s.y * 0.88f}, engine::Color::FromBytes(255, 240, 225), 3)->cornerRadius =
                    0.06f;
                Box(o, {s.x * 0.72f, s.y * 0.72f}, art::kCoral, 3)->cornerRadius = 0.04f;
                // Two strips cross at the centre and cut the coral core into four tiles. Their
                // length follows the block's size but their thickness stays 0.05. Corners are
                // squared because the default radius of 0.08 is more than half that thickness.
                Box(o, {s.x * 0.72f, 0.05f}, seam, 3)->cornerRadius = 0.0f;
                Box(o, {0.05f, s.y * 0.72f}, seam, 3)->cornerRadius = 0.0f;
            }};
}

engine::Template DeathParticle() {
    return {"DeathParticle", [](engine::SceneObject& o) {
                auto* burst = o.AddComponent<engine::ParticleBurst>();
                burst->count = 40;
                burst->minSpeed = 2.0f;
                burst->maxSpeed = 8.0f;
                burst->lifetime = 1.0f;
                // Taken as an acceleration, this changes the vertical speed by 4 over the 1 s
                // lifetime. Particles thrown straight up slower than 4 turn and fall; faster ones,
                // up to 8, are still rising as they fade.
                burst->gravity = -4.0f;
                burst->size = 0.3f;
                burst->startColor = art::kSnow;
                burst->endColor = art::kMist.WithAlpha(0.0f);
                burst->sortingOrder = 20;
            }};
}

engine::Template CatchParticle() {
    return {"CatchParticle", [](engine::SceneObject& o) {
                // Sparks from the ring that caught the ball, in the ring's colour fading to white.
                auto* burst = o.AddComponent<engine::ParticleBurst>();
                burst->count = 28;
                burst->minSpeed = 2.5f;
                burst->maxSpeed = 6.0f;
                burst->lifetime = 0.6f;
                // Over 0.6 s this takes 1.8 off an upward speed, less than the slowest launch of
                // 2.5, so a spark thrown straight up fades before it turns back.
                burst->gravity = -3.0f;
                burst->size = 0.18f;
                burst->startColor = art::kSun;
                burst->endColor = art::kSnow.WithAlpha(0.0f);
                burst->sortingOrder = 20;
            }};
}

engine::Template BrokenBlockParticle() {
    return {"BrokenBlockParticle", [](engine::SceneObject& o) {
                auto* burst = o.AddComponent<engine::ParticleBurst>();
                burst->count = 18;
                burst->minSpeed = 1.5f;
                burst->maxSpeed = 5.0f;
                burst->lifetime = 0.7f;
                // The strongest pull of the three bursts: a shard thrown straight up at 5 peaks
                // after about 0.51 s, one at 1.5 after about 0.15 s, and both spend the rest of
                // their 0.7 s falling.
                burst->gravity = -9.81f;
                burst->size = 0.22f;
                burst->startColor = art::kCoral;
                burst->endColor = art::kSun.WithAlpha(0.0f);
                burst->sortingOrder = 20;
            }};
}

engine::SceneObject* MakeVirtualCamera() {
    engine::SceneObject* o = engine::Objects::Create("VirtualCamera");
    o->AddComponent<engine::VirtualCamera>()->dampingTime = tuning::kCameraDamping;
    o->AddComponent<Tarvel::DragSteadyCamera>();
    o->AddComponent<Tarvel::StretchFraming>();
    return o;
}

}  // namespace content::templates
