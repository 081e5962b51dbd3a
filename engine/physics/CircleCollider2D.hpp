#pragma once
// A circle collider: radius in metres, scaled by max(|x|, |y|) of the object's lossy scale.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float metres);
    // The radius the physics uses now, after scaling.
    float WorldRadius() const;

protected:
    b2Shape* NewShape(Vec2 scale, Vec2 centre) const override;
    void ResizeShape(b2Shape& shape, Vec2 scale, Vec2 centre) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
