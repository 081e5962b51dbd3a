#include "gameplay/StretchFraming.hpp"

#include <algorithm>

#include "core/GameDocument.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/PointController.hpp"

namespace Tarvel {

namespace {
float RadiusOf(const engine::CircleCollider2D* circle) {
    return circle ? circle->WorldRadius() : 0.0f;
}
}  // namespace

void StretchFraming::Start() {
    if (auto* follow = Object().GetComponent<engine::VirtualCamera>()) {
        follow->SetFraming(
            [this](const engine::Transform* target, engine::Vec2& want) { return Frame(target, want); });
    }
}

void StretchFraming::OnDestroy() {
    if (auto* follow = Object().GetComponent<engine::VirtualCamera>()) follow->SetFraming(nullptr);
}

engine::Vec2 StretchFraming::FrameStretch(const Stretch& s, const View& v) const {
    // Lowest centre that shows the top of the ring, highest that shows the bottom of a full drag.
    const float lowest = s.ring.y + s.ringRadius + ringMargin - v.halfHeight;
    const float highest = s.anchor.y - s.dragReach - s.ballRadius - bottomMargin + v.halfHeight;
    const float y = std::max(lowest, std::min(0.5f * (s.anchor.y + s.ring.y), highest));
    // Sideways the ring stays inside; a ring wider than the view is centred.
    const float room = std::max(0.0f, v.halfWidth - s.ringRadius - ringMargin);
    const float x = std::clamp(0.5f * (s.anchor.x + s.ring.x), s.ring.x - room, s.ring.x + room);
    return {x, y};
}

bool StretchFraming::Frame(const engine::Transform* target, engine::Vec2& want) {
    const GameDocument& doc = GameDocument::Instance();
    const PointController* anchor = doc._prePoint.Get();
    const PointController* ring = doc._nxtPoint.Get();
    const engine::Camera* cam = engine::Camera::Main();
    const PlayerMove* move = target ? _move.Of(target->Object()) : nullptr;
    if (!anchor || !ring || !cam) {
        // No stretch yet (or any more): plain following.
        if (!target) return false;
        want = target->Position().XY();
        return true;
    }
    Stretch s;
    s.anchor = anchor->GetTransform().Position().XY();
    s.ring = ring->GetTransform().Position().XY();
    s.ringRadius = RadiusOf(_ringCircle.Of(ring->Object()));
    if (move) {
        _ballRadius = RadiusOf(_ballCircle.Of(target->Object()));
        _dragReach = move->MaxDistance();
    }
    s.ballRadius = _ballRadius;
    s.dragReach = _dragReach;
    View v;
    v.halfHeight = cam->orthographicSize;
    v.halfWidth = cam->HalfWidth();
    want = FrameStretch(s, v);
    if (!move || move->IsConnected() || move->IsMove) return true;

    // In free flight: rise with the ball, unless it has fallen out of the bottom on its way down;
    // nothing below it can bring it back.
    const engine::Vec2 ball = target->Position().XY();
    const auto* body = _body.Of(target->Object());
    const bool falling = body && body->Velocity().y <= 0.0f;
    if (falling && ball.y + s.ballRadius < want.y - v.halfHeight) return true;
    want.y = std::max(want.y, ball.y - flightLead);
    // A ball a block has knocked off its course is let go sideways: the view shows it leave
    // rather than following it out into empty space.
    if (move->Knocked()) {
        want.x = cam->GetTransform().Position().x;
        return true;
    }
    const float side = std::max(0.0f, v.halfWidth - s.ballRadius - ringMargin);
    want.x = std::clamp(want.x, ball.x - side, ball.x + side);
    return true;
}

}  // namespace Tarvel
