#pragma once
// Frames the stretch for the virtual camera on the same object. While the ball hangs (or is dragged,
// or within its release time) the camera shows the anchor and the whole next ring, leaving room for
// a full drag straight down; in flight it rises with the ball but never sinks below that view, so a
// ball that falls out of the bottom is let go and the camera holds on the last anchor while the run
// ends (and after the ball is gone); a ball knocked off course by a block is let go at once, the
// view holding where it is. The camera keeps following the ball as its target.
#include "engine/core/Component.hpp"
#include "engine/core/ComponentCache.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace Tarvel {

class PlayerMove;

class StretchFraming : public engine::Component {
public:
    // World units. Free space kept above the next ring and beside it.
    float ringMargin = 0.4f;
    // Kept below a full drag straight down (the ad banner covers about 1.1 units at the bottom).
    float bottomMargin = 1.2f;
    // How far (world units) the flying ball may rise above the view's centre before the view rises.
    float flightLead = 1.0f;

    struct View {
        float halfWidth = 0, halfHeight = 0;  // world units
    };
    struct Stretch {
        engine::Vec2 anchor;
        engine::Vec2 ring;  // the next point's centre
        float ringRadius = 0;
        float ballRadius = 0;
        float dragReach = 0;  // how far the ball can be dragged from the anchor
    };
    // The view centre for a hanging ball: midway between the anchor and the ring where that shows
    // both, else as low as keeps the whole ring in view; a full drag down counts for less than the
    // ring.
    engine::Vec2 FrameStretch(const Stretch& s, const View& v) const;

    void Start() override;
    void OnDestroy() override;

private:
    bool Frame(const engine::Transform* target, engine::Vec2& want);

    // The last ball's, so the view stays put once it is gone.
    float _ballRadius = 0.0f;
    float _dragReach = 0.0f;
    // Asked of the ball and the ring every frame.
    engine::ComponentCache<const PlayerMove> _move;
    engine::ComponentCache<const engine::Rigidbody2D> _body;
    engine::ComponentCache<const engine::CircleCollider2D> _ballCircle, _ringCircle;
};

}  // namespace Tarvel
