#pragma once
// A coloured shape or a texture filling its rect. A radial fill (countdown ring) shows the part
// from twelve o'clock clockwise: 1 whole, 0 nothing.
#include "engine/render/ShapeChange.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Image : public Graphic {
public:
    enum class Shape { Rect, RoundedRect, Circle, Ring };

    Shape shape = Shape::Rect;
    float cornerRadius = 24.0f;   // reference units (RoundedRect)
    float ringThickness = 16.0f;  // reference units (Ring)
    float fillAmount = 1.0f;      // 0 to 1; below 1 circles and rings draw as an arc
    int texture = 0;              // a painter texture id; 0 draws the shape

    void Paint(UiPainter& painter, const UiRect& rect, float alpha) override;
    bool HitTest(const UiRect& rect, Vec2 topLeftPx) const override;

private:
    ShapeChange change_;  // a panel's scale or fade animation bakes nothing per frame
};

}  // namespace engine
