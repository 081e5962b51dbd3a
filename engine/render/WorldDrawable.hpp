#pragma once
// Base of everything the renderer draws in the world: lower sortingOrder draws first,
// equal orders in creation order.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Camera;
class Renderer;

class WorldDrawable : public Component {
public:
    int sortingOrder = 0;

    // alpha: fraction of a fixed step since the last physics step, for interpolated bodies.
    virtual void DrawWorld(Renderer& renderer, const Camera& camera, float alpha) = 0;

protected:
    // Where to draw this object: its world position (interpolated when the physics layer offers it).
    Vec3 DrawPosition(float alpha) const;
};

}  // namespace engine
