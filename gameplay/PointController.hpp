#pragma once
// An anchor point. When the free-flying ball enters it, it catches the ball: new background
// colour, "ScoreRecord", touch back on, the spring attached here, the ball a little larger, the
// pending loss cancelled, the next point placed, the old anchor pooled and the next stretch made.
#include "engine/core/Component.hpp"
#include "engine/core/ComponentCache.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SceneObject;
class SpringJoint2D;
}  // namespace engine

namespace Tarvel {

class BackgroundEase;
class PlayerMove;
class RingPulse;

class PointController : public engine::Component {
public:
    PointController();

    // Sparks where this point catches the ball, and the background's ease there (both optional).
    engine::Template _catchParticle;

    // Whether the ball hangs from this point.
    bool IsJoint();
    // The body the ball's spring attaches to (looked up at start, or now if not started yet).
    engine::Rigidbody2D* Body();

    void Start() override;

private:
    // The ball's spring, cached; a joint whose ball is gone is looked up again by tag.
    engine::SpringJoint2D* PlayerJoint();
    void OnCatch(engine::Collider2D* other);

    float _addSize;
    engine::Ref<engine::Rigidbody2D> _rb2D;
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<engine::SpringJoint2D> _playerJoint;
    // A catch asks the same objects each time; looking them up walks every component.
    engine::ComponentCache<BackgroundEase> _ease;
    engine::ComponentCache<RingPulse> _pulse;
    engine::ComponentCache<PlayerMove> _move;
};

}  // namespace Tarvel
