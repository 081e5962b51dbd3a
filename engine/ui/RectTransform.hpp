#pragma once
// Rect layout of a UI object inside its parent's rect, in canvas reference units (y up).
// The anchors are fractions of the parent's rect; the pivot is a fraction of this rect; the
// anchored position moves the pivot from the anchor point; sizeDelta is the size beyond the
// anchors' span (the whole size when both anchors meet). The transform's local scale scales the
// object and its subtree about the pivot. An object under a canvas without a RectTransform fills its parent.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiKind.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class Canvas;
class SceneObject;

class RectTransform : public Component {
public:
    RectTransform() { AddKindBits(ui_kind::kRectTransform); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // reference units
    Vec2 sizeDelta{100, 100};     // reference units

    // Anchors at one point of the parent, with a fixed size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // Anchors stretched over [min, max] of the parent, inset by `insets` (left, bottom) and (right, top).
    void Stretch(Vec2 min = {0, 0}, Vec2 max = {1, 1}, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});

    // This rect inside a parent rect, before any scale.
    UiRect RectIn(const UiRect& parent) const;
    // In canvas units after the scale of this object and its ancestors; nullopt when not under a canvas.
    std::optional<UiRect> CanvasRect() const;
    // In screen pixels, origin top-left.
    std::optional<UiRect> ScreenRect() const;

    // Placement of any object in its canvas: its own rect (in its parent's space) and the map
    // from that space to the canvas (canvas = offset + scale * local).
    struct Geometry {
        UiRect local;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
        UiRect InCanvas() const;
        Canvas* canvas = nullptr;  // the root canvas
    };
    static std::optional<Geometry> Resolve(const SceneObject& object);
    // The placement of `child` given its parent's.
    static Geometry Child(const Geometry& parent, const SceneObject& child);
};

}  // namespace engine
