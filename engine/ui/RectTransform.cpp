/*
 * Works out where UI objects lie by walking the parent chain up to the root canvas and then
 * applying each level's layout on the way back down. Resolve does the walk and Child does one step
 * of it; CanvasRect and ScreenRect convert the result. Nothing is cached, so each query reads the
 * current anchors and scales.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// The offset formula holds only for a centred pivot, which is why the pivot is overwritten. With a
// parent 200 wide and insets of 10 left and 30 right, sizeDelta.x is -40 and the position -10, so
// RectIn gives x 10 and width 160.
void RectTransform::Stretch(Vec2 min, Vec2 max, Vec2 insetMin, Vec2 insetMax) {
    anchorMin = min;
    anchorMax = max;
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    anchoredPosition = {(insetMin.x - insetMax.x) * 0.5f, (insetMin.y - insetMax.y) * 0.5f};
}

UiRect RectTransform::RectIn(const UiRect& p) const {
    const float ax0 = p.x + anchorMin.x * p.w, ay0 = p.y + anchorMin.y * p.h;
    const float ax1 = p.x + anchorMax.x * p.w, ay1 = p.y + anchorMax.y * p.h;
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

UiRect RectTransform::Geometry::InCanvas() const {
    return {offset.x + scale.x * local.x, offset.y + scale.y * local.y, scale.x * local.w, scale.y * local.h};
}

// Gives nullopt when the chain ends without a root canvas; a nested canvas is passed through like
// any other parent.
std::optional<RectTransform::Geometry> RectTransform::Resolve(const SceneObject& object) {
    if (auto* c = ui_kind::First<Canvas>(object, ui_kind::kCanvas); c && c->IsRoot()) {
        const Vec2 size = Canvas::CanvasSize();
        Geometry g;
        g.local = {0, 0, size.x, size.y};
        g.canvas = c;
        return g;
    }
    Transform* parent = object.GetTransform().Parent();
    if (!parent) return std::nullopt;
    auto pg = Resolve(parent->Object());
    if (!pg) return std::nullopt;
    return Child(*pg, object);
}

RectTransform::Geometry RectTransform::Child(const Geometry& pg, const SceneObject& object) {
    Geometry g;
    g.canvas = pg.canvas;
    Vec2 pivotFrac{0.5f, 0.5f};
    if (auto* rt = ui_kind::First<RectTransform>(object, ui_kind::kRectTransform)) {
        g.local = rt->RectIn(pg.local);
        pivotFrac = rt->pivot;
    } else {
        g.local = pg.local;
    }
    const Vec3 s = object.GetTransform().LocalScale();
    const Vec2 c{g.local.x + g.local.w * pivotFrac.x, g.local.y + g.local.h * pivotFrac.y};
    // Keeps the pivot point fixed while scaling. With an unscaled parent, a pivot at 100 and scale
    // 2, the offset is -100, so 100 still maps to -100 + 2 * 100 = 100.
    g.offset = {pg.offset.x + pg.scale.x * c.x * (1 - s.x), pg.offset.y + pg.scale.y * c.y * (1 - s.y)};
    g.scale = {pg.scale.x * s.x, pg.scale.y * s.y};
    return g;
}

std::optional<UiRect> RectTransform::CanvasRect() const {
    auto g = Resolve(Object());
    if (!g) return std::nullopt;
    return g->InCanvas();
}

std::optional<UiRect> RectTransform::ScreenRect() const {
    auto r = CanvasRect();
    if (!r) return std::nullopt;
    return Canvas::ToScreen(*r);
}

}  // namespace engine
