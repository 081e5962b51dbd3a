/*
 * Turns a scene object's transform and shape settings into pixel sizes and hands them to the
 * renderer as a disc, ring or rounded box. Except for deformed discs, the sizes and colour first
 * pass through the change tracker, and its verdict goes to the renderer just before the draw.
 * Deformed discs and turned boxes become outlines in the renderer's shared point buffer, filled as
 * convex polygons.
 */
#include "engine/render/ShapeRenderer.hpp"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShapeMesh.hpp"

namespace engine {

void ShapeRenderer::DrawWorld(Renderer& renderer, const Camera& camera, float alpha) {
    const Transform& t = GetTransform();
    const Vec3 scale = t.LossyScale();
    const float ppu = camera.PixelsPerUnit();
    const Vec2 at = camera.WorldToPixel(DrawPosition(alpha));
    // Mirroring gives a negative scale; sizes need its magnitude.
    const float sx = std::abs(scale.x), sy = std::abs(scale.y);
    switch (kind) {
        case Kind::Circle: {
            const float radius = size.x * 0.5f * sx * ppu;
            if (prepare_) {
                // The first draw after PrepareRound fixes the size, -1 meaning none yet.
                if (preparedRadius_ < 0) preparedRadius_ = radius;
                if (radius == preparedRadius_) renderer.PrepareCircle(radius, prepareColor_);
                // Preparing goes on while the disc is deformed and ends with its first round draw.
                prepare_ = Deformed();
            }
            // A deformed disc skips Use, so the tracker still holds the last round one.
            if (Deformed()) {
                DrawEllipse(renderer, at, radius);
                break;
            }
            renderer.SetShapeUse(Use(radius, 0, 0));
            renderer.FillCircle(at, radius, color);
            break;
        }
        case Kind::Ring: {
            const float thick = thickness * sx * ppu;
            // The outer edge stays at half of size.x: at 100 pixels outside and 20 thick, the
            // centre-line is 90.
            const float radius = size.x * 0.5f * sx * ppu - thick * 0.5f;
            renderer.SetShapeUse(Use(radius, thick, 0));
            renderer.Ring(at, radius, thick, color);
            break;
        }
        case Kind::RoundedBox: {
            const float w = size.x * sx * ppu, h = size.y * sy * ppu;
            // The smaller scale keeps corners circular when the box is stretched unevenly.
            const float r = cornerRadius * std::min(sx, sy) * ppu;
            renderer.SetShapeUse(Use(w, h, r));
            const float deg = t.Rotation().ZDegrees();
            if (std::abs(deg) < 0.01f) {
                renderer.FillRoundedRect(at.x - w * 0.5f, at.y - h * 0.5f, w, h, r, color);
                break;
            }
            // World angles turn anticlockwise; on the y-down screen that is a negative angle.
            const float rad = -deg * 3.14159265358979f / 180.0f;
            const float c = std::cos(rad), s = std::sin(rad);
            std::vector<Vec2>& pts = renderer.PointScratch();
            ShapeMesh::RoundedRectPoints(-w * 0.5f, -h * 0.5f, w, h, r, pts);
            // The outline was built around the origin, so turning it before adding the centre
            // spins the box in place.
            for (Vec2& p : pts) p = Vec2{at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
            renderer.FillConvex(pts, color);
            break;
        }
    }
}

ShapeUse ShapeRenderer::Use(float a, float b, float c) {
    // Seen runs even while animating, so its history is current when the flag drops.
    const ShapeUse use = change_.Seen(a, b, c, color);
    return animating ? ShapeUse::kChanging : use;
}

void ShapeRenderer::DrawEllipse(Renderer& renderer, Vec2 at, float radius) {
    // A fixed count keeps the scratch buffer's size steady, so a deformed disc allocates nothing.
    constexpr int kPoints = 48;
    std::vector<Vec2>& pts = renderer.PointScratch();
    pts.clear();
    for (int i = 0; i < kPoints; ++i) {
        const float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / kPoints;
        // With radius 50, deformX (1.2, 0) and deformY (0, 0.8), the outline spans 120 by 80
        // pixels.
        const float c = std::cos(a) * radius, s = std::sin(a) * radius;
        // World y is up, the screen's is down.
        pts.push_back({at.x + deformX.x * c + deformY.x * s, at.y - (deformX.y * c + deformY.y * s)});
    }
    renderer.FillConvex(pts, color);
}

}  // namespace engine
