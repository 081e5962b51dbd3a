#pragma once
// A flat shape at its object's position: circle, ring or rounded box.
#include "engine/render/ShapeChange.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace engine {

class ShapeRenderer : public WorldDrawable {
public:
    enum class Kind { Circle, Ring, RoundedBox };

    Kind kind = Kind::Circle;
    Vec2 size{1, 1};            // world units before the transform's scale: diameter (x) or box w,h
    float thickness = 0.1f;     // world units, ring only
    float cornerRadius = 0.1f;  // world units, rounded box only
    Color color{};
    // Circle only: the outline passes through this linear map (its columns, in world units per
    // world unit) about the centre, so a disc can squash and stretch into an ellipse. Drawing only;
    // a collider keeps its shape. The identity draws the plain disc.
    Vec2 deformX{1, 0};
    Vec2 deformY{0, 1};
    bool Deformed() const { return !(deformX == Vec2{1, 0} && deformY == Vec2{0, 1}); }
    // Set by an animation that changes the shape every frame while it runs (a pulse), so that its
    // first changed frame is not taken for a new steady shape and baked for that frame alone.
    bool animating = false;
    // Circle only: the plain disc at its size on the next draw is baked in `color` (without being
    // drawn) and kept ready while the shape stays deformed at that size, for a shape that comes
    // round to it later (a squashed ball).
    void PrepareRound(Color color) {
        prepare_ = true;
        prepareColor_ = color;
        preparedRadius_ = -1;
    }

    void DrawWorld(Renderer& renderer, const Camera& camera, float alpha) override;

private:
    // The disc of `radius` pixels at `at`, through the deform map, as triangles.
    void DrawEllipse(Renderer& renderer, Vec2 at, float radius);

    ShapeUse Use(float a, float b, float c);

    ShapeChange change_;  // an animated size draws from what is baked, never baking a size per frame
    bool prepare_ = false;
    Color prepareColor_;
    float preparedRadius_ = -1;  // pixels; another size (a zoom) is not baked
};

}  // namespace engine
