/*
 * Copies circle and box colliders out of the scene as plain world-space shapes, then measures the
 * distance between such shapes. SeeCircle and SeeBox write their output only when the collider
 * exists. Touches and Gap work on those copies alone, and only the box case subtracts the skin.
 */
#include "gameplay/PlayView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"

namespace Tarvel {

namespace {
constexpr float kBoxSkin = 0.01f;       // m; the physics rounds polygon corners by this much
constexpr float kTouchEpsilon = 1e-5f;  // m; shapes this close count as touching
constexpr float kDegToRad = 0.017453292519943295f;
}  // namespace

bool SeeCircle(const engine::SceneObject& object, SeenCircle* out) {
    const auto* circle = object.GetComponent<engine::CircleCollider2D>();
    if (!circle) return false;
    const engine::Transform& t = object.GetTransform();
    const engine::Vec2 offset = circle->Offset();
    out->centre = t.TransformPoint({offset.x, offset.y, 0.0f}).XY();
    out->radius = circle->WorldRadius();
    return true;
}

bool SeeBox(const engine::SceneObject& object, SeenBox* out) {
    const auto* box = object.GetComponent<engine::BoxCollider2D>();
    if (!box) return false;
    const engine::Transform& t = object.GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    const engine::Vec2 offset = box->Offset();
    out->centre = t.TransformPoint({offset.x, offset.y, 0.0f}).XY();
    // A mirrored object has a negative scale; the absolute value keeps half sizes positive, as Gap
    // needs. Size 2 at scale -1.5 gives 1.5.
    out->halfSize = {0.5f * box->Size().x * std::abs(scale.x), 0.5f * box->Size().y * std::abs(scale.y)};
    out->angleDeg = t.Rotation().ZDegrees();
    return true;
}

bool Touches(const SeenCircle& a, const SeenCircle& b) {
    return (a.centre - b.centre).Length() - a.radius - b.radius < kTouchEpsilon;
}

float Gap(const SeenCircle& circle, const SeenBox& box) {
    // Into the box's frame, then the distance to the rectangle.
    const engine::Vec2 d = circle.centre - box.centre;
    float x = d.x, y = d.y;
    if (box.angleDeg != 0.0f) {
        // Turning by minus the box's angle undoes its rotation: for a box at 90 degrees, an offset
        // of (0, 3) becomes (3, 0).
        const float a = -box.angleDeg * kDegToRad;
        const float c = std::cos(a), s = std::sin(a);
        x = c * d.x - s * d.y;
        y = s * d.x + c * d.y;
    }
    const float ox = std::abs(x) - box.halfSize.x;
    const float oy = std::abs(y) - box.halfSize.y;
    // Half size (1, 1) and a centre at (4, 5) give excesses 3 and 4, so 5 outside.
    const float outside =
        std::sqrt(std::max(ox, 0.0f) * std::max(ox, 0.0f) + std::max(oy, 0.0f) * std::max(oy, 0.0f));
    // Non-zero only when the centre lies within the rectangle, where the outside part is zero:
    // minus the depth to the nearest edge.
    const float inside = std::min(std::max(ox, oy), 0.0f);
    return outside + inside - circle.radius - kBoxSkin;
}

bool Touches(const SeenCircle& circle, const SeenBox& box) {
    return Gap(circle, box) < kTouchEpsilon;
}

}  // namespace Tarvel
