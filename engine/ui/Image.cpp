/*
 * Draws a texture or one of four shapes into a rect, and decides whether a point lands on it.
 * Paint folds the tint and the canvas opacity into one colour, and a texture wins over the shape.
 * HitTest looks at outlines alone, so a ring's hole and the unfilled part of an arc still hit.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine {

void Image::Paint(UiPainter& painter, const UiRect& r, float alpha) {
    Color c = TintedColor();
    c.a *= alpha;
    if (c.a <= 0.0f || r.w <= 0 || r.h <= 0) return;
    const float k = Canvas::ScaleFactor();
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (texture != 0) {
        painter.DrawTexture(texture, r, c);
        return;
    }
    const Vec2 centre = r.Center();
    const float radius = std::min(r.w, r.h) * 0.5f;
    painter.SetShapeUse(change_.Seen(r.w, r.h, fill, c));
    switch (shape) {
        case Shape::Rect:
            painter.FillRoundedRect(r, 0.0f, c);
            break;
        case Shape::RoundedRect:
            painter.FillRoundedRect(r, std::min(cornerRadius * k, std::min(r.w, r.h) * 0.5f), c);
            break;
        case Shape::Circle:
            if (fill >= 1.0f) {
                painter.FillCircle(centre, radius, c);
            } else if (fill > 0.0f) {
                // An arc as thick as the radius, centred half way out, makes a pie slice: radius
                // 40 gives a midline of 20 and a thickness of 40, covering 0 to 40.
                painter.Arc(centre, radius * 0.5f, radius, 0.0f, 360.0f * fill, c);
            }
            break;
        case Shape::Ring: {
            const float t = std::min(ringThickness * k, radius);
            if (fill >= 1.0f) {
                painter.Ring(centre, radius - t * 0.5f, t, c);
            } else if (fill > 0.0f) {
                painter.Arc(centre, radius - t * 0.5f, t, 0.0f, 360.0f * fill, c);
            }
            break;
        }
    }
    // Put back because the painter is passed on, and what it draws next would inherit this
    // setting.
    painter.SetShapeUse(ShapeUse::kSteady);
}

bool Image::HitTest(const UiRect& r, Vec2 p) const {
    if (!r.Contains(p)) return false;
    if (shape != Shape::Circle && shape != Shape::Ring) return true;
    const Vec2 d = p - r.Center();
    const float radius = std::min(r.w, r.h) * 0.5f;
    return d.x * d.x + d.y * d.y <= radius * radius;
}

}  // namespace engine
