/*
 * Switches a set of rects between two placements as the canvas turns. Add places its entry at once
 * but leaves applied_ alone, so the first Update places them all again; later ones act only when
 * the orientation flips.
 */
#include "engine/ui/OrientationLayout.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

bool OrientationLayout::Landscape() {
    const Vec2 size = Canvas::CanvasSize();
    return size.x > size.y;
}

void OrientationLayout::Add(RectTransform& rect, Placement portrait, Placement landscape) {
    // sizeDelta is copied before Apply can overwrite it.
    entries_.push_back({Ref<RectTransform>(&rect), portrait, landscape, rect.sizeDelta});
    Apply(entries_.back(), Landscape());
}

void OrientationLayout::Apply(const Entry& e, bool landscape) const {
    RectTransform* rect = e.rect.Get();
    if (!rect) return;
    const Placement& p = landscape ? e.landscape : e.portrait;
    rect->anchoredPosition = p.position;
    rect->GetTransform().SetLocalScale({p.scale, p.scale, 1.0f});
    // Both sides must be positive: {300, 0} falls back to builtSize.
    rect->sizeDelta = p.size.x > 0 && p.size.y > 0 ? p.size : e.builtSize;
}

// Checked every frame: a rotation or a resize can turn the screen at any time.
void OrientationLayout::Update() {
    const int now = Landscape() ? 1 : 0;
    if (now == applied_) return;
    applied_ = now;
    for (const Entry& e : entries_) Apply(e, now == 1);
}

}  // namespace engine
