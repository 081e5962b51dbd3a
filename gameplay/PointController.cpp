/*
 * Turns the ball's trigger contact with a point into a catch and prepares the next stretch. Start
 * subscribes OnCatch to the contacts; OnCatch first rejects those that are no catch, then moves
 * the ball's joint to this point, and last rents and places the next point, returns the old one
 * and has the blocks made between. The ball's joint is the state shared with PlayerMove, which
 * disables it after a fling and so makes the next catch possible.
 */
#include "gameplay/PointController.hpp"

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "core/VibrationChoice.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "gameplay/BackgroundEase.hpp"
#include "gameplay/BlockLayout.hpp"
#include "gameplay/CatchPitch.hpp"
#include "gameplay/ObjectPoolManager.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/PointPool.hpp"
#include "gameplay/RingPulse.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

PointController::PointController() : _addSize(0.2f) {}

void PointController::Start() {
    _rb2D = Object().GetComponent<engine::Rigidbody2D>();
    if (auto* stream = engine::Collider2D::TriggerEnterStream(Object())) {
        Keep(stream->Subscribe([this](engine::Collider2D* other) { OnCatch(other); }));
    }
}

engine::Rigidbody2D* PointController::Body() {
    if (!_rb2D) _rb2D = Object().GetComponent<engine::Rigidbody2D>();
    return _rb2D.Get();
}

engine::SpringJoint2D* PointController::PlayerJoint() {
    if (engine::SpringJoint2D* cached = _playerJoint.Get()) return cached;
    engine::SceneObject* player = engine::Objects::FindWithTag(names::tag::kPlayer);
    _playerJoint = player ? player->GetComponent<engine::SpringJoint2D>() : nullptr;
    return _playerJoint.Get();
}

// Compares the connected body only, so it stays true after PlayerMove disables the joint, until
// the joint is given another body.
bool PointController::IsJoint() {
    engine::SpringJoint2D* joint = PlayerJoint();
    return joint && Body() && joint->ConnectedBody() == Body();
}

void PointController::OnCatch(engine::Collider2D* other) {
    if (!other || !other->Object().CompareTag(names::tag::kPlayer)) return;
    engine::SpringJoint2D* joint = PlayerJoint();
    if (!joint) return;
    // An enabled joint means the ball still hangs, is being dragged or is within its release time;
    // points it brushes then must not catch it.
    if (joint->Enabled()) return;
    // A cut joint still names its last anchor, so a ball falling back through the point it left is
    // not caught there again.
    if (joint->ConnectedBody() == Body()) return;
    // Before anything of the catch happens: without a pool there is no next ring to reach.
    if (!ENGINE_CHECK(ObjectPoolManager::Instance()._pointPool,
                      "a catch with no point pool to place the next ring from"))
        return;

    // These draws use the same Layout generator as the next point's position below; adding or
    // reordering draws changes the positions that follow.
    const float r = engine::Random::Layout().Range(80.0f, 150.0f);
    const float g = engine::Random::Layout().Range(80.0f, 150.0f);
    const float b = engine::Random::Layout().Range(80.0f, 150.0f);
    if (engine::Camera* cam = engine::Camera::Main()) {
        const engine::Color colour(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        if (auto* ease = _ease.Of(cam->Object())) {
            ease->EaseTo(colour);
        } else {
            cam->backgroundColor = colour;
        }
    }
    if (engine::Trace::Active()) engine::Trace::Emit("background", {{"r", r}, {"g", g}, {"b", b}});

    if (engine::AudioManager* audio = engine::AudioManager::Instance())
        audio->Play(names::sound::kScoreRecord, 1.0f,
                    CatchPitch(GameDocument::Instance().StageCount.Value()));
    VibrationChoice::Catch();
    if (auto* pulse = _pulse.Of(Object())) pulse->Pulse();
    SpawnEffect(_catchParticle, GetTransform().Position());
    // PlayerMove switched touch gestures off when the ball was let go; left off, the caught ball
    // could not be grabbed.
    engine::TouchGestures::Get().SetEnabled(true);

    // The new body goes in before the joint is enabled, so the spring never pulls towards the old
    // anchor.
    joint->SetConnectedBody(Body());
    joint->SetEnabled(true);

    _player = &other->Object();
    engine::Transform& ballTr = other->Object().GetTransform();
    ballTr.SetLocalScale(ballTr.LocalScale() + engine::Vec3(_addSize, _addSize, _addSize));

    // Ends the wait for the run's end. Left running, a 3.5 s wait could outlive this catch: caught
    // after 1 s and in flight again at 3.5 s, the ball would be destroyed in the middle of its new
    // flight.
    if (auto* move = _move.Of(other->Object())) move->StopAllTasks();

    GameDocument& doc = GameDocument::Instance();
    ObjectPoolManager& pools = ObjectPoolManager::Instance();
    // Rented before the old point goes back, so the point just left cannot be handed out as the
    // next one.
    PointController* next = pools._pointPool->Rent();
    if (!ENGINE_CHECK(next, "a catch found no ring to place next in the point pool")) return;
    const engine::Vec3 here = GetTransform().Position();
    // From a point at (1, 10) the next lands at x -1 to 3 and y 15 to 17.
    const float nx = engine::Random::Layout().Range(here.x - 2.0f, here.x + 2.0f);
    const float ny = engine::Random::Layout().Range(here.y + 5.0f, here.y + 7.0f);
    next->GetTransform().SetPosition({nx, ny, 0.0f});
    TracePooled("point", "placed", next->GetTransform().Position());

    const engine::Vec3 diffpoint = next->GetTransform().Position() - here;

    if (PointController* old = doc._prePoint.Get()) {
        TracePooled("point", "returned", old->GetTransform().Position());
        pools._pointPool->Return(old);
    }
    // Needs the next point at its final position, since both the step between the points and its
    // transform are passed on.
    BlockLayout::MakeBlock(diffpoint, GetTransform(), next->GetTransform());
}

}  // namespace Tarvel
