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

    void DrawWorld(Renderer& renderer, const Camera& camera, float alpha) override;

private:
    ShapeChange change_;  // an animated size draws from what is baked, never baking a size per frame
};

}  // namespace engine
