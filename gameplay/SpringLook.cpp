/*
 * Draws one line from the object to the body its spring joint is connected to, and nothing when
 * the joint is missing, disabled or unconnected. Both ends are converted to pixels, and the width
 * is scaled by pixels per unit to match.
 */
#include "gameplay/SpringLook.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"

namespace Tarvel {

void SpringLook::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera, float alpha) {
    const auto* joint = Object().GetComponent<engine::SpringJoint2D>();
    if (!joint || !joint->Enabled() || !joint->ConnectedBody()) return;
    const engine::Vec2 from = camera.WorldToPixel(DrawPosition(alpha));
    const engine::Vec2 to = camera.WorldToPixel(joint->ConnectedBody()->GetTransform().Position());
    renderer.Line(from, to, width * camera.PixelsPerUnit(), color);
}

}  // namespace Tarvel
