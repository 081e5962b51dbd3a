/*
 * Passes each UI drawing call on to the renderer, leaving out shapes whose bounding box misses the
 * current clip. SetClip keeps a copy of the rectangle for that test and gives the same one to the
 * renderer, so both must change together. Without a clip everything is passed on.
 */
#include "engine/ui/RendererPainter.hpp"

#include "engine/render/Renderer.hpp"

namespace engine {

bool RendererPainter::Visible(const UiRect& r) const {
    return !clip_ || r.Overlaps(*clip_);
}

void RendererPainter::FillRoundedRect(const UiRect& r, float radius, Color c) {
    if (!Visible(r)) return;
    renderer_.FillRoundedRect(r.x, r.y, r.w, r.h, radius, c);
}

void RendererPainter::FillCircle(Vec2 centre, float radius, Color c) {
    if (!Visible({centre.x - radius, centre.y - radius, radius * 2, radius * 2})) return;
    renderer_.FillCircle(centre, radius, c);
}

void RendererPainter::Ring(Vec2 centre, float radius, float thickness, Color c) {
    // Half the thickness is taken to lie outside the radius: radius 20 and thickness 6 reach 23
    // from the centre, so the tested box is 46 wide.
    const float o = radius + thickness * 0.5f;
    if (!Visible({centre.x - o, centre.y - o, o * 2, o * 2})) return;
    renderer_.Ring(centre, radius, thickness, c);
}

// Tests the box of the full ring whatever the sweep, so an arc near the clip may be passed on with
// nothing of it inside.
void RendererPainter::Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg,
                          Color c) {
    const float o = radius + thickness * 0.5f;
    if (!Visible({centre.x - o, centre.y - o, o * 2, o * 2})) return;
    // The renderer's angles start at three o'clock; ours at twelve.
    renderer_.Arc(centre, radius, thickness, startDeg - 90.0f, sweepDeg, c);
}

void RendererPainter::SetShapeUse(ShapeUse use) {
    renderer_.SetShapeUse(use);
}

int RendererPainter::CreateTexture(int w, int h, const std::uint32_t* rgba) {
    return renderer_.CreateTexture(w, h, rgba);
}

void RendererPainter::DestroyTexture(int id) {
    renderer_.DestroyTexture(id);
}

void RendererPainter::DrawTexture(int id, const UiRect& r, Color tint) {
    if (!Visible(r)) return;
    renderer_.DrawTexture(id, r.x, r.y, r.w, r.h, tint);
}

void RendererPainter::SetClip(const UiRect* r) {
    if (r) {
        clip_ = *r;
        renderer_.SetClipRect(r->x, r->y, r->w, r->h);
    } else {
        clip_.reset();
        renderer_.ClearClipRect();
    }
}

}  // namespace engine
