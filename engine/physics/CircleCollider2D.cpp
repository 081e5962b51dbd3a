/*
 * Supplies the Box2D circle for a circle collider and passes radius changes on to the base class,
 * which builds or resizes the fixture.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {
constexpr float kMinRadius = 0.005f;  // metres; Box2D needs some area
}

void CircleCollider2D::SetRadius(float metres) {
    // The negated test refuses NaN as well as negative values.
    if (!(metres >= 0)) {
        Log::Warn("CircleCollider2D::SetRadius: radius must be >= 0 m, kept " + std::to_string(radius_));
        return;
    }
    radius_ = metres;
    ShapeChanged();
}

// Must follow the same formula as ResizeShape. A radius of 0.5 at scale (-2, 3) gives 1.5.
float CircleCollider2D::WorldRadius() const {
    const Vec3 s = GetTransform().LossyScale();
    return std::max(kMinRadius, radius_ * std::max(std::abs(s.x), std::abs(s.y)));
}

b2Shape* CircleCollider2D::NewShape(Vec2 scale, Vec2 centre) const {
    auto* circle = new b2CircleShape();
    ResizeShape(*circle, scale, centre);
    return circle;
}

// Expects a scale without signs, as CurrentScale returns it.
void CircleCollider2D::ResizeShape(b2Shape& shape, Vec2 scale, Vec2 centre) const {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_radius = std::max(kMinRadius, radius_ * std::max(scale.x, scale.y));
    circle.m_p = {centre.x, centre.y};
}

}  // namespace engine
