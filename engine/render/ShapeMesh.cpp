/*
 * Builds flat shapes as indexed triangles whose edges fade from full colour to clear across one
 * pixel. Each shape places vertices half a pixel inside and outside its outline, and interpolation
 * between them makes the soft edge. Every vertex goes through Add, and indices count from the
 * start of the whole mesh, so shapes can be appended one after another until Clear. Rounded
 * rectangles are first turned into an outline and then drawn as convex polygons, using scratch
 * vectors that belong to the mesh, so two threads can't build on one mesh at once.
 */
#include "engine/render/ShapeMesh.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kFeather = 0.5f;  // half the one-pixel soft edge

// Scales the colour's own alpha, so a translucent shape keeps its translucency under the feather.
Color WithAlpha(Color c, float a) {
    return c.WithAlpha(c.a * a);
}
// Returns zero for a vector too short to have a direction, avoiding a division by zero.
Vec2 Normalised(Vec2 v) {
    const float l = v.Length();
    return l > 1e-9f ? v * (1.0f / l) : Vec2{};
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
}  // namespace

void ShapeMesh::Clear() {
    vertices.clear();
    indices.clear();
}

int ShapeMesh::Add(Vec2 p, Color c) {
    vertices.push_back({p.x, p.y, c});
    return static_cast<int>(vertices.size()) - 1;
}

// Aims at about 2.5 pixels of arc per segment: a full circle of radius 10 is 62.8 long and gets
// 26. The floor of 12 keeps tiny circles round, and the cap of 256 bounds the cost of large ones.
int ShapeMesh::Segments(float radius, float sweepDeg) {
    const float arc = std::abs(sweepDeg) / 360.0f * 2.0f * kPi * std::max(radius, 0.0f);
    return std::clamp(static_cast<int>(std::ceil(arc / 2.5f)), std::abs(sweepDeg) >= 360.0f ? 12 : 2, 256);
}

void ShapeMesh::AddConvex(const std::vector<Vec2>& input, Color color) {
    std::vector<Vec2>& pts = points_;
    pts.clear();
    // Drops points that repeat their neighbour, including a last one that repeats the first. An
    // edge of no length has no normal and would spoil the offsets at both its ends.
    for (Vec2 p : input) {
        if (pts.empty() || (p - pts.back()).Length() > 1e-3f) pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).Length() <= 1e-3f) pts.pop_back();
    const size_t n = pts.size();
    if (n < 3) return;
    Vec2 centroid{};
    for (Vec2 p : pts) centroid = centroid + p;
    // The average of the corners lies inside a convex polygon, so it serves both as the hub of the
    // fan and to tell outward from inward.
    centroid = centroid * (1.0f / static_cast<float>(n));
    std::vector<Vec2>& edgeNormals = edgeNormals_;
    edgeNormals.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 nrm = Normalised({b.y - a.y, a.x - b.x});
        // Makes the normal point away from the centroid whichever way the points wind. For the
        // edge (0,0) to (10,0) with the centroid at (5,5), the normal (0,-1) already does.
        if (Dot(nrm, (a + b) * 0.5f - centroid) < 0) nrm = nrm * -1.0f;
        edgeNormals[i] = nrm;
    }
    const int centre = Add(centroid, color);
    std::vector<int>& inner = inner_;
    std::vector<int>& outer = outer_;
    inner.resize(n);
    outer.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 nPrev = edgeNormals[(i + n - 1) % n], nNext = edgeNormals[i];
        const Vec2 vn = Normalised(nPrev + nNext);
        // Moving a corner along the bisector takes more than half a pixel if both edges are to
        // move by half. At a right angle the dot product is 0.707 and the offset 0.707. The floor
        // of 0.5 stops the offset at one pixel for corners sharper than 60 degrees.
        const float miter = kFeather / std::max(Dot(vn, nNext), 0.5f);
        inner[i] = Add(pts[i] - vn * miter, color);
        outer[i] = Add(pts[i] + vn * miter, WithAlpha(color, 0));
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        indices.insert(indices.end(), {centre, inner[i], inner[j]});
        // The feather's quad between the inner and outer outline, as two triangles; j wraps to
        // join the last side to the first.
        indices.insert(indices.end(), {inner[i], outer[i], outer[j], inner[i], outer[j], inner[j]});
    }
}

void ShapeMesh::AddCircle(Vec2 centre, float radius, Color color) {
    if (!(radius > 0)) return;
    // Below half a pixel the radius can't shrink the drawn dot much further, so alpha falls
    // instead: radius 0.25 is drawn at 0.5.
    const float a = std::min(radius * 2.0f, 1.0f);
    const Color full = WithAlpha(color, a);
    const float ri = std::max(radius - kFeather, 0.0f), ro = radius + kFeather;
    const int n = Segments(radius, 360);
    const int c = Add(centre, full);
    const int first = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vec2 dir{std::cos(t), std::sin(t)};
        Add(centre + dir * ri, full);
        Add(centre + dir * ro, WithAlpha(color, 0));
    }
    for (int i = 0; i < n; ++i) {
        // Inner and outer vertices alternate after the centre, so segment i starts at first + 2 *
        // i. The modulo closes the circle on its first pair without repeating it.
        const int in0 = first + 2 * i, out0 = in0 + 1;
        const int in1 = first + 2 * ((i + 1) % n), out1 = in1 + 1;
        indices.insert(indices.end(), {c, in0, in1, in0, out0, out1, in0, out1, in1});
    }
}

void ShapeMesh::AddArc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg,
                       Color color) {
    if (!(radius > 0) || !(thickness > 0) || sweepDeg == 0) return;
    // More than a full turn would lay the band over itself and darken a translucent colour. A
    // negative sweep is kept and runs the other way.
    sweepDeg = std::clamp(sweepDeg, -360.0f, 360.0f);
    const bool closed = std::abs(sweepDeg) >= 360.0f;
    // Rings from inside out: (radius, alpha factor); at most four.
    std::pair<float, float> ringStore[4];
    size_t ringCount = 0;
    auto ring = [&](float r, float a) { ringStore[ringCount++] = {r, a}; };
    if (thickness < 1.0f) {
        ring(std::max(radius - kFeather, 0.0f), 0);
        // A band under a pixel thick has a single crest, with its thickness as the alpha.
        ring(radius, thickness);
        ring(radius + kFeather, 0);
    } else {
        const float ri = std::max(radius - thickness * 0.5f, 0.0f), ro = radius + thickness * 0.5f;
        // A band that reaches the centre has no inner edge to soften, so it starts at full alpha
        // from radius 0.
        if (ri > 0) ring(std::max(ri - kFeather, 0.0f), 0);
        ring(ri + (ri > 0 ? kFeather : 0.0f), 1);
        ring(ro - kFeather, 1);
        ring(ro + kFeather, 0);
    }
    const auto* rings = ringStore;
    // Measured on the outer edge, the longest, where flat segments would show first.
    const int n = Segments(radius + thickness * 0.5f, sweepDeg);
    // An open arc needs one more column than segments, while a closed one reuses its first. Radius
    // 10, thickness 4 and a sweep of 90 degrees give 8 segments, 9 columns and 36 vertices.
    const int columns = closed ? n : n + 1;
    const int first = static_cast<int>(vertices.size());
    const size_t rc = ringCount;
    for (int i = 0; i < columns; ++i) {
        const float t = (startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
        const Vec2 dir{std::cos(t), std::sin(t)};
        for (size_t k = 0; k < rc; ++k) Add(centre + dir * rings[k].first, WithAlpha(color, rings[k].second));
    }
    for (int i = 0; i < n; ++i) {
        const int c0 = first + i * static_cast<int>(rc);
        // The modulo only takes effect on a closed band, where the last segment returns to column
        // 0.
        const int c1 = first + ((i + 1) % columns) * static_cast<int>(rc);
        for (size_t k = 0; k + 1 < rc; ++k) {
            const int a0 = c0 + static_cast<int>(k), b0 = a0 + 1;
            const int a1 = c1 + static_cast<int>(k), b1 = a1 + 1;
            indices.insert(indices.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
}

void ShapeMesh::AddRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (!(w > 0) || !(h > 0)) return;
    // The outline needs a vector of its own: AddConvex clears points_ before it reads its input.
    RoundedRectPoints(x, y, w, h, radius, outline_);
    AddConvex(outline_, color);
}

std::vector<Vec2> ShapeMesh::RoundedRectPoints(float x, float y, float w, float h, float radius) {
    std::vector<Vec2> pts;
    RoundedRectPoints(x, y, w, h, radius, pts);
    return pts;
}

void ShapeMesh::RoundedRectPoints(float x, float y, float w, float h, float radius, std::vector<Vec2>& pts) {
    pts.clear();
    // The sides must not be negative here, since clamp needs an upper bound of at least zero.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    // Under half a pixel a curve can't be seen, so each corner is a single point.
    const int k = r < kFeather ? 0 : Segments(r, 90);
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + 90.0f * static_cast<float>(corner);
        if (k == 0) {
            const float t = (start + 45.0f) * kPi / 180.0f;
            // The diagonal of a square with side r, which lands the point on the rectangle's sharp
            // corner.
            const float s = std::sqrt(2.0f) * r;
            pts.push_back(centres[corner] + Vec2{std::cos(t), std::sin(t)} * s);
            continue;
        }
        // Both ends of the quarter turn are included. When the radius is half a side, neighbouring
        // corners meet in the same point, and AddConvex drops the repeat.
        for (int i = 0; i <= k; ++i) {
            const float t = (start + 90.0f * static_cast<float>(i) / static_cast<float>(k)) * kPi / 180.0f;
            pts.push_back(centres[corner] + Vec2{std::cos(t), std::sin(t)} * r);
        }
    }
}

void ShapeMesh::AddLine(Vec2 a, Vec2 b, float widthA, float widthB, Color colorA, Color colorB) {
    const Vec2 d = b - a;
    // A line too short to have a direction adds nothing, nor does a negative or NaN width.
    if (d.Length() < 1e-4f || !(widthA >= 0) || !(widthB >= 0)) return;
    const Vec2 nrm = Normalised({-d.y, d.x});
    int ends[2][4];
    const Vec2 at[2] = {a, b};
    const float widths[2] = {widthA, widthB};
    const Color colors[2] = {colorA, colorB};
    for (int e = 0; e < 2; ++e) {
        // A line is never narrower than a pixel; a thinner one fades instead, so width 0.3 is
        // drawn one pixel wide at 0.3 alpha. Width 4 puts the four vertices at 2.5, 1.5, -1.5 and
        // -2.5 across the line.
        const float half = std::max(widths[e], 1.0f) * 0.5f;
        const Color full = WithAlpha(colors[e], std::min(widths[e], 1.0f));
        const Color clear = WithAlpha(colors[e], 0);
        ends[e][0] = Add(at[e] + nrm * (half + kFeather), clear);
        ends[e][1] = Add(at[e] + nrm * (half - kFeather), full);
        ends[e][2] = Add(at[e] - nrm * (half - kFeather), full);
        ends[e][3] = Add(at[e] - nrm * (half + kFeather), clear);
    }
    // Three strips run from end to end: feather, core, feather. Width and colour blend along them
    // when the ends differ.
    for (int k = 0; k < 3; ++k) {
        indices.insert(indices.end(),
                       {ends[0][k], ends[0][k + 1], ends[1][k + 1], ends[0][k], ends[1][k + 1], ends[1][k]});
    }
}

}  // namespace engine
