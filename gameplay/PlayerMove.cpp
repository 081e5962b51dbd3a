#include "gameplay/PlayerMove.hpp"

#include <cmath>

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "core/VibrationChoice.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/core/Objects.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/ExplosionForce2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"

namespace Tarvel {

namespace {
constexpr float kPointerDepth = 10.0f;  // world units in front of the camera: the play plane
constexpr float kBlastForce = 500.0f;   // newtons, at the block's centre
constexpr float kBlastRadius = 400.0f;  // metres to where the push fades out
}  // namespace

PlayerMove::PlayerMove() : _maxDistance(5.0f), _deathTime(3.5f) {}

// False during a drag as well, since the held body is kinematic even though the joint is still
// enabled.
bool PlayerMove::IsConnected() const {
    const engine::Rigidbody2D* body = _body2D.Get();
    const engine::SpringJoint2D* joint = _sj2D.Get();
    return body && joint && !body->IsKinematic() && joint->Enabled();
}

void PlayerMove::Start() {
    _body2D = Object().GetComponent<engine::Rigidbody2D>();
    _sj2D = Object().GetComponent<engine::SpringJoint2D>();
    // The joint refuses a frequency of 0 or less, so the division is safe.
    if (_sj2D) _releaseTime = 1.0f / (_sj2D->Frequency() * 4.0f);
    engine::TouchGestures& touch = engine::TouchGestures::Get();
    _touchStart = touch.OnTouchStart().Subscribe([this](const engine::TouchInfo& t) { OnTouchStart(t); });
    _touchUp = touch.OnTouchUp().Subscribe([this](const engine::TouchInfo& t) { OnTouchUp(t); });
}

// The handlers hold a bare `this`, so the subscriptions must end before the component does.
void PlayerMove::OnDestroy() {
    _touchUp.Dispose();
    _touchStart.Dispose();
}

void PlayerMove::OnTouchStart(const engine::TouchInfo& touch) {
    if (!IsConnected()) return;
    if (touch.picked.Get() != &Object()) return;
    IsMove = true;
    _dragFinger = touch.finger;
    _grabbedAt = GetTransform().Position();
    _body2D->SetKinematic(true);
}

bool PlayerMove::InFlight() const {
    const engine::SpringJoint2D* joint = _sj2D.Get();
    return joint && !joint->Enabled() && !IsMove;
}

bool PlayerMove::OutOfView() const {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return false;
    const engine::Vec3 at = GetTransform().Position();
    const engine::Vec3 c = cam->GetTransform().Position();
    const auto* circle = _circle.Of(Object());
    const float r = circle ? circle->WorldRadius() : 0.0f;
    return std::abs(at.x - c.x) > cam->HalfWidth() + r || std::abs(at.y - c.y) > cam->orthographicSize + r;
}

void PlayerMove::Update() {
    if (IsConnected()) _knocked = false;
    if (InFlight() && OutOfView()) {
        // A tap once the missed ball is gone: the same end as the wait running out.
        const engine::Input* input = engine::Input::Current();
        if (input && !input->ModalActive()) {
            for (const engine::PointerEvent& e : input->FrameEvents()) {
                if (e.type != engine::PointerEvent::Down) continue;
                EndRun();
                return;
            }
        }
    }
    if (!IsMove) return;
    engine::Input* input = engine::Input::Current();
    engine::Camera* cam = engine::Camera::Main();
    engine::Rigidbody2D* anchorBody = _sj2D ? _sj2D->ConnectedBody() : nullptr;
    if (!input || !cam || !anchorBody) return;
    const engine::Vec2 px = input->PointerPosition(_dragFinger);
    engine::Vec3 p = cam->ScreenToWorldPoint({px.x, px.y, kPointerDepth});
    const engine::Vec3 a = anchorBody->GetTransform().Position();
    if (engine::Vec3::Distance(p, a) > _maxDistance) p = a + (p - a).Normalized() * _maxDistance;
    GetTransform().SetPosition(p);
}

// A thumb resting elsewhere on the screen neither takes the drag over nor lets the ball go.
void PlayerMove::OnTouchUp(const engine::TouchInfo& touch) {
    if (!IsMove || touch.finger != _dragFinger) return;
    if (touch.cancelled) {
        CancelDrag();
        return;
    }
    engine::TouchGestures::Get().SetEnabled(false);
    if (_body2D) _body2D->SetKinematic(false);
    IsMove = false;
    StartTask(CoRelease());
}

// Let go where it was dragged, the stretched spring would fling it: it goes back, at rest, to where
// it hung, and may be grabbed again.
void PlayerMove::CancelDrag() {
    IsMove = false;
    GetTransform().SetPosition(_grabbedAt);
    if (!_body2D) return;
    _body2D->SetKinematic(false);
    _body2D->SetVelocity({0, 0});
    _body2D->SetAngularVelocity(0);
}

engine::Task PlayerMove::CoRelease() {
    // The spring is still pulling during this wait: at 2 Hz it lasts 1 / (2 * 4) = 0.125 s.
    co_await engine::Wait(_releaseTime);
    if (_sj2D) _sj2D->SetEnabled(false);
    StartTask(CoIsGameOver());
}

engine::Task PlayerMove::CoIsGameOver() {
    co_await engine::Wait(_deathTime);
    if (IsConnected()) co_return;
    EndRun();
}

void PlayerMove::EndRun() {
    if (Object().PendingDestroy()) return;
    StopAllTasks();
    engine::Objects::Destroy(&Object());
    VibrationChoice::RunOver();
    GameDocument::Instance().IsGameOver = true;
}

void PlayerMove::Damaged(engine::Vec3 blockPos) {
    _knocked = true;
    if (engine::AudioManager* audio = engine::AudioManager::Instance())
        audio->Play(names::sound::kBomb, 1.0f);
    VibrationChoice::Burst();
    if (_body2D) engine::ExplosionForce2D::Apply(*_body2D, kBlastForce, blockPos, kBlastRadius);
}

}  // namespace Tarvel
