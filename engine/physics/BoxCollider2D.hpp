#pragma once
// A box collider: full width and height in metres, scaled by the object's lossy scale per axis.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 metres);

protected:
    b2Shape* NewShape(Vec2 scale, Vec2 centre) const override;
    void ResizeShape(b2Shape& shape, Vec2 scale, Vec2 centre) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
