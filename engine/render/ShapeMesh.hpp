#pragma once
// Triangles for flat shapes in pixels, with a one-pixel alpha feather on every outer edge.
// Reused from shape to shape (Clear keeps the memory), a mesh allocates nothing once warm.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class ShapeMesh {
public:
    struct Vertex {
        float x, y;
        Color color;
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear();
    // A convex polygon, points in order (either winding).
    void AddConvex(const std::vector<Vec2>& points, Color color);
    void AddCircle(Vec2 centre, float radius, Color color);
    // A band around the centre-line radius; a full turn closes on itself.
    void AddArc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg, Color color);
    void AddRoundedRect(float x, float y, float w, float h, float radius, Color color);
    void AddLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB);

    // The outline of a rounded rectangle, clockwise on screen from the top-right corner.
    static std::vector<Vec2> RoundedRectPoints(float x, float y, float w, float h, float radius);
    // The same into `out` (cleared first).
    static void RoundedRectPoints(float x, float y, float w, float h, float radius, std::vector<Vec2>& out);
    // Segments for a curve of this radius (pixels) and sweep (degrees).
    static int Segments(float radius, float sweepDeg);

private:
    int Add(Vec2 p, Color c);

    // Scratch for AddConvex and AddRoundedRect.
    std::vector<Vec2> outline_;
    std::vector<Vec2> points_;
    std::vector<Vec2> edgeNormals_;
    std::vector<int> inner_;
    std::vector<int> outer_;
};

}  // namespace engine
