#pragma once
// The ball's give: it stretches along its speed (and along the spring while it is pulled back),
// squashes where a ring catches it and springs back, and flashes as it is caught. Only the drawn
// shapes change; the collider and the body never do.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class ShapeRenderer;
class Rigidbody2D;
class SpringJoint2D;
}  // namespace engine

namespace Tarvel {

class PlayerMove;

class BallSquash : public engine::Component {
public:
    engine::Ref<engine::ShapeRenderer> fill;  // the ball's colour: deformed, and lit at a catch
    engine::Ref<engine::ShapeRenderer> rim;   // its dark edge: deformed with it
    engine::Ref<engine::ShapeRenderer> glow;  // the catch's flash behind it; disabled between catches

    float flightStretch = 0.24f;  // extra length along the velocity at fullSpeed (a fraction)
    float stillSpeed = 1.0f;      // m/s; slower than this the ball is round
    float fullSpeed = 15.0f;      // m/s
    float pullStretch = 0.12f;    // extra length along the spring at a full drag
    float follow = 0.04f;         // s, how fast the stretch follows the speed
    float squash = 0.34f;         // how much shorter along its arrival the caught ball gets at first
    float squashSeconds = 0.5f;   // one bounce back through round, and settled
    float flashSeconds = 0.22f;
    float flashAlpha = 0.6f;
    float flashSpread = 1.1f;  // how far the flash grows, a fraction of the ball's size

    void Start() override;
    void Update() override;

private:
    void Caught(engine::Vec2 arrival);
    void Apply();

    engine::Ref<engine::Rigidbody2D> _body;
    engine::Ref<engine::SpringJoint2D> _joint;
    engine::Ref<PlayerMove> _move;
    bool _held = true;         // the spring held at the last frame
    float _stretch = 0.0f;     // extra length now, eased towards the speed's
    engine::Vec2 _axis{0, 1};  // unit, world: the stretch's direction
    engine::Vec2 _caughtAxis{0, 1};
    float _sinceCatch = 1e9f;     // seconds
    engine::Color _fillColour{};  // the ball's own, taken at its start
    bool _lit = false;            // the fill is lit by a catch and not yet back to its colour
    engine::Vec2 _glowSize{};
};

}  // namespace Tarvel
