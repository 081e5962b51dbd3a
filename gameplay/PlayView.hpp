#pragma once
// What a player sees of the play scene when deciding a fling: the ball, the anchor it hangs from,
// the anchor point to reach next and the blocks, each as the shape it is drawn and collides as.
// Positions and sizes in world metres.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class SceneObject;
}

namespace Tarvel {

struct SeenCircle {
    engine::Vec2 centre;
    float radius = 0.0f;
};

struct SeenBox {
    engine::Vec2 centre;
    engine::Vec2 halfSize;  // half width and half height, unrotated
    float angleDeg = 0.0f;  // counter-clockwise
};

struct PlayView {
    SeenCircle ball;
    engine::Vec2 anchor;  // centre of the point the ball hangs from
    SeenCircle target;    // the next point
    std::vector<SeenBox> blocks;
};

// Shapes as the physics has them: a circle collider's scaled radius, a box collider's scaled size.
// False when the object carries no collider of that kind.
bool SeeCircle(const engine::SceneObject& object, SeenCircle* out);
bool SeeBox(const engine::SceneObject& object, SeenBox* out);

// Whether two shapes touch the way a trigger contact counts it (a box keeps a thin skin).
bool Touches(const SeenCircle& a, const SeenCircle& b);
bool Touches(const SeenCircle& circle, const SeenBox& box);
// Distance between the outlines of a circle and a box (skin included); negative when they overlap.
float Gap(const SeenCircle& circle, const SeenBox& box);

}  // namespace Tarvel
