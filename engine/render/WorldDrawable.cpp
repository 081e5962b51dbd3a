#include "engine/render/WorldDrawable.hpp"

#include "engine/core/SceneObject.hpp"

#if __has_include("engine/physics/PhysicsWorld.hpp")
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#define UPSWING_HAS_PHYSICS 1
#endif

namespace engine {

Vec3 WorldDrawable::DrawPosition(float alpha) const {
#ifdef UPSWING_HAS_PHYSICS
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        if (auto* body = Object().GetComponent<Rigidbody2D>(); body && body->IsActiveAndEnabled()) {
            return world->InterpolatedPosition(*body, alpha);
        }
    }
#endif
    (void)alpha;
    return GetTransform().Position();
}

}  // namespace engine
