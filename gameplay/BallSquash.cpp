#include "gameplay/BallSquash.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameTime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "gameplay/PlayerMove.hpp"

namespace Tarvel {

namespace {

constexpr float kPi = 3.14159265358979f;

// A 2x2 linear map by its columns.
struct Map {
    engine::Vec2 x{1, 0}, y{0, 1};
    engine::Vec2 operator*(engine::Vec2 v) const { return x * v.x + y * v.y; }
    Map operator*(const Map& o) const { return {*this * o.x, *this * o.y}; }
};

// Longer by `k` along the unit `axis`, shorter by as much across it, so the ball keeps its area.
Map StretchAlong(engine::Vec2 axis, float k) {
    const engine::Vec2 u = axis, w{-axis.y, axis.x};
    const float a = k, b = 1.0f / k;
    return {u * (a * u.x) + w * (b * w.x), u * (a * u.y) + w * (b * w.y)};
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void BallSquash::Start() {
    _body = Object().GetComponent<engine::Rigidbody2D>();
    _joint = Object().GetComponent<engine::SpringJoint2D>();
    _move = Object().GetComponent<PlayerMove>();
    _held = _joint && _joint->Enabled();
    if (fill) _fillColour = fill->color;
    if (glow) _glowSize = glow->size;
}

void BallSquash::Update() {
    const float dt = engine::Time::Delta();
    const engine::Vec2 velocity = _body ? _body->Velocity() : engine::Vec2{};
    const bool held = _joint && _joint->Enabled();
    const bool dragged = _move && _move->IsMove;
    // The spring takes hold again without a drag: a ring has caught the ball.
    if (held && !_held && !dragged) Caught(velocity);
    _held = held;

    float target = 0.0f;
    engine::Vec2 axis = _axis;
    const engine::Rigidbody2D* anchor = _joint ? _joint->ConnectedBody() : nullptr;
    if (dragged && anchor && _move->MaxDistance() > 0) {
        // Pulled back, it leans along the spring that will fling it.
        const engine::Vec3 pull = GetTransform().Position() - anchor->GetTransform().Position();
        const float length = pull.XY().Length();
        if (length > 1e-3f) axis = pull.XY() * (1.0f / length);
        target = pullStretch * std::min(1.0f, length / _move->MaxDistance());
    } else {
        const float speed = velocity.Length();
        if (speed > 1e-3f) axis = velocity * (1.0f / speed);
        target = flightStretch * Smooth((speed - stillSpeed) / std::max(fullSpeed - stillSpeed, 1e-3f));
        // Just caught, the squash has the ball to itself; the flight's stretch comes back after it.
        target *= Smooth(_sinceCatch / std::max(squashSeconds, 1e-3f));
    }
    // Only a stretch worth seeing turns the axis, so a nearly still ball never spins round.
    if (target > 0.01f || _stretch < 0.01f) _axis = axis;
    _stretch += (target - _stretch) * (1.0f - std::exp(-dt / std::max(follow, 1e-3f)));
    _sinceCatch += dt;
    Apply();
}

void BallSquash::Caught(engine::Vec2 arrival) {
    const float speed = arrival.Length();
    _caughtAxis = speed > 1e-3f ? arrival * (1.0f / speed) : engine::Vec2{0, 1};
    _sinceCatch = 0.0f;
    _stretch = 0.0f;
    _lit = true;
    if (glow) glow->SetEnabled(true);
    // Squashed, lit and stretched, the ball comes round again a second or so later at the size this
    // catch gave it: baked now, in the frame of the catch, that frame of play uploads nothing.
    if (fill) fill->PrepareRound(_fillColour);
    if (rim) rim->PrepareRound(rim->color);
}

void BallSquash::Apply() {
    Map m;
    if (_stretch > 0.002f) m = StretchAlong(_axis, 1.0f + _stretch);
    if (_sinceCatch < squashSeconds) {
        // Flattened against the ring, then a damped bounce back through round.
        const float t = _sinceCatch;
        const float k =
            1.0f - squash * std::exp(-t / (squashSeconds * 0.3f)) * std::cos(2.0f * kPi * t / squashSeconds);
        m = StretchAlong(_caughtAxis, k) * m;
    }
    for (engine::ShapeRenderer* shape : {fill.Get(), rim.Get()}) {
        if (!shape) continue;
        shape->deformX = m.x;
        shape->deformY = m.y;
    }

    const bool flashing = _sinceCatch < flashSeconds;
    const float t = flashing ? _sinceCatch / std::max(flashSeconds, 1e-3f) : 1.0f;
    if (engine::ShapeRenderer* f = fill.Get(); f && _lit) {
        // Lit white at the catch, its own colour again as the flash goes.
        const float lit = 0.7f * (1.0f - Smooth(_sinceCatch / (flashSeconds * 2.0f)));
        const engine::Color c = _fillColour;
        f->color =
            engine::Color(c.r + (1.0f - c.r) * lit, c.g + (1.0f - c.g) * lit, c.b + (1.0f - c.b) * lit, c.a);
        if (lit <= 0.0f) _lit = false;
    }
    if (engine::ShapeRenderer* g = glow.Get(); g && g->Enabled()) {
        if (!flashing) {
            g->SetEnabled(false);
        } else {
            const float out = 1.0f - (1.0f - t) * (1.0f - t);
            g->size = _glowSize * (1.0f + flashSpread * out);
            g->color.a = flashAlpha * (1.0f - t) * (1.0f - t);
        }
    }
}

}  // namespace Tarvel
