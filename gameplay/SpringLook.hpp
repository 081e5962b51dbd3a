#pragma once
// Draws the ball's spring as a line to its anchor while the spring holds, so the player sees
// what will fling the ball and where it hangs from.
#include "engine/render/WorldDrawable.hpp"

namespace Tarvel {

class SpringLook : public engine::WorldDrawable {
public:
    float width = 0.06f;  // world units
    engine::Color color{};

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera, float alpha) override;
};

}  // namespace Tarvel
