#include "engine/ui/RendererPainter.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
constexpr float kEdgeSlack = 0.5f;  // pixels a shape may cross the clip by
}

bool RendererPainter::Inside(const UiRect& r) const {
    if (!clip_) return true;
    const UiRect& c = *clip_;
    return r.x >= c.x - kEdgeSlack && r.y >= c.y - kEdgeSlack && r.x + r.w <= c.x + c.w + kEdgeSlack &&
           r.y + r.h <= c.y + c.h + kEdgeSlack;
}

void RendererPainter::FillRoundedRect(const UiRect& r, float radius, Color c) {
    UiRect d = r;
    if (clip_ && !Inside(r)) {
        d = r.Intersect(*clip_);
        if (d.w <= 0 || d.h <= 0) return;
        radius = std::min(radius, std::min(d.w, d.h) * 0.5f);
    }
    renderer_.FillRoundedRect(d.x, d.y, d.w, d.h, radius, c);
}

void RendererPainter::FillCircle(Vec2 centre, float radius, Color c) {
    if (!Inside({centre.x - radius, centre.y - radius, radius * 2, radius * 2})) return;
    renderer_.FillCircle(centre, radius, c);
}

void RendererPainter::Ring(Vec2 centre, float radius, float thickness, Color c) {
    const float o = radius + thickness * 0.5f;
    if (!Inside({centre.x - o, centre.y - o, o * 2, o * 2})) return;
    renderer_.Ring(centre, radius, thickness, c);
}

void RendererPainter::Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg,
                          Color c) {
    const float o = radius + thickness * 0.5f;
    if (!Inside({centre.x - o, centre.y - o, o * 2, o * 2})) return;
    // The renderer's angles start at three o'clock; ours at twelve.
    renderer_.Arc(centre, radius, thickness, startDeg - 90.0f, sweepDeg, c);
}

int RendererPainter::CreateTexture(int w, int h, const std::uint32_t* rgba) {
    return renderer_.CreateTexture(w, h, rgba);
}

void RendererPainter::DestroyTexture(int id) {
    renderer_.DestroyTexture(id);
}

void RendererPainter::DrawTexture(int id, const UiRect& r, Color tint) {
    if (!Inside(r)) return;
    renderer_.DrawTexture(id, r.x, r.y, r.w, r.h, tint);
}

void RendererPainter::SetClip(const UiRect* r) {
    if (r) {
        clip_ = *r;
    } else {
        clip_.reset();
    }
}

}  // namespace engine
