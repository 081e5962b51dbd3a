#include "engine/render/WorldDrawable.hpp"

#include "engine/core/SceneObject.hpp"
// Drawing depends on physics: a body is drawn where the physics interpolates it between steps.
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

Vec3 WorldDrawable::DrawPosition(float alpha) const {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        if (auto* body = Object().GetComponent<Rigidbody2D>(); body && body->IsActiveAndEnabled()) {
            return world->InterpolatedPosition(*body, alpha);
        }
    }
    return GetTransform().Position();
}

}  // namespace engine
