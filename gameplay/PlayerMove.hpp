#pragma once
// The ball's swing control: a touch on the hanging ball starts a drag (the ball follows the
// finger, at most _maxDistance from its anchor); lifting the finger lets the spring fling it, the
// spring is cut a quarter period later, and a ball still uncaught _deathTime after that ends the run.
// A drag whose touch the system cancels flings nothing: the ball hangs again where it was grabbed.
// Once a missed ball has left the view, a tap anywhere ends that wait at once.
#include "engine/core/Component.hpp"
#include "engine/core/ComponentCache.hpp"
#include "engine/core/Disposable.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
class SpringJoint2D;
struct TouchInfo;
}  // namespace engine

namespace Tarvel {

class PlayerMove : public engine::Component {
public:
    PlayerMove();

    // True while the ball hangs or is within its release time: dynamic body, joint enabled.
    bool IsConnected() const;
    // True while the player drags the ball.
    bool IsMove = false;

    // A block burst next to the free-flying ball: "Bomb" and a randomized radial push.
    void Damaged(engine::Vec3 blockPos);
    // Knocked by a block since it last hung: the camera lets it go.
    bool Knocked() const { return _knocked; }
    // The spring is cut and nothing has caught the ball yet: the run's end is being waited for.
    bool InFlight() const;
    // Wholly outside the main camera's view.
    bool OutOfView() const;

    // Seconds from the release to the cut: a quarter of the spring's period (set at start).
    float ReleaseTime() const { return _releaseTime; }
    float MaxDistance() const { return _maxDistance; }
    float DeathTime() const { return _deathTime; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnTouchStart(const engine::TouchInfo& touch);
    void OnTouchUp(const engine::TouchInfo& touch);
    void CancelDrag();
    engine::Task CoRelease();
    engine::Task CoIsGameOver();
    void EndRun();

    engine::Ref<engine::Rigidbody2D> _body2D;
    engine::Ref<engine::SpringJoint2D> _sj2D;
    // The ball's circle, asked for every frame in flight (OutOfView).
    mutable engine::ComponentCache<const engine::CircleCollider2D> _circle;
    float _releaseTime = 0.0f;  // seconds
    float _maxDistance;         // world units
    float _deathTime;           // seconds
    // The finger that touched the ball: the drag follows it alone, until it lifts.
    int _dragFinger = 0;
    engine::Vec3 _grabbedAt;  // where the ball hung when the drag began
    bool _knocked = false;
    engine::Disposable _touchStart;
    engine::Disposable _touchUp;
};

}  // namespace Tarvel
