#pragma once
// Something a canvas draws in its object's rect; a raycast target when raycastTarget is set.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiKind.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class UiPainter;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Multiplies the colour: a button's normal, pressed and disabled looks.
    Color tint{1, 1, 1, 1};
    bool raycastTarget = true;

    Graphic() { AddKindBits(ui_kind::kGraphic); }

    Color TintedColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

    // `rect` in screen pixels (top-left), `alpha` the canvases' opacity above it.
    virtual void Paint(UiPainter& painter, const UiRect& rect, float alpha) = 0;
    // Does a point (screen pixels) inside the rect hit this graphic?
    virtual bool HitTest(const UiRect& rect, Vec2 topLeftPx) const { return rect.Contains(topLeftPx); }
};

}  // namespace engine
