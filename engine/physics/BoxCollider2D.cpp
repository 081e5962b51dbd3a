/*
 * Supplies the Box2D polygon for a box collider and passes size changes on to the base class,
 * which decides when shapes are made or resized.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr float kMinHalfExtent = 0.005f;  // metres; Box2D needs some area
}

void BoxCollider2D::SetSize(Vec2 metres) {
    // Written as negations so that NaN is refused too; zero is allowed.
    if (!(metres.x >= 0) || !(metres.y >= 0)) {
        Log::Warn("BoxCollider2D::SetSize: width and height must be >= 0 m, size kept");
        return;
    }
    size_ = metres;
    ShapeChanged();
}

// The caller owns the returned shape.
b2Shape* BoxCollider2D::NewShape(Vec2 scale, Vec2 centre) const {
    auto* box = new b2PolygonShape();
    ResizeShape(*box, scale, centre);
    return box;
}

void BoxCollider2D::ResizeShape(b2Shape& shape, Vec2 scale, Vec2 centre) const {
    // SetAsBox takes half extents: a width of 2 at scale 3 gives 3.
    const float hx = std::max(kMinHalfExtent, size_.x * scale.x * 0.5f);
    const float hy = std::max(kMinHalfExtent, size_.y * scale.y * 0.5f);
    static_cast<b2PolygonShape&>(shape).SetAsBox(hx, hy, {centre.x, centre.y}, 0.0f);
}

}  // namespace engine
