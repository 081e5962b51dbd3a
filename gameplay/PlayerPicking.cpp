/*
 * Projects a screen point onto the play plane and picks in order: a hit collider tagged as the
 * player, the player's centre within touch radius, then the first hit. Without a main camera or
 * physics world it picks nothing.
 */
#include "gameplay/PlayerPicking.hpp"

#include "core/Names.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"

namespace Tarvel {

namespace {
constexpr float kPickDepth = 10.0f;  // world units in front of the camera: the play plane
}

engine::SceneObject* PickPlayerFirst(engine::Vec2 screenPx) {
    engine::Camera* cam = engine::Camera::Main();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!cam || !world) return nullptr;
    const engine::Vec3 p = cam->ScreenToWorldPoint({screenPx.x, screenPx.y, kPickDepth});
    // The world's own buffer: a press allocates nothing once warm.
    const std::vector<engine::Collider2D*>& hits = world->HitsAt(p.XY());
    for (engine::Collider2D* hit : hits) {
        if (hit->Object().CompareTag(names::tag::kPlayer)) return &hit->Object();
    }
    engine::SceneObject* player = engine::Objects::FindWithTag(names::tag::kPlayer);
    // An inactive ball, or one already being destroyed, must not win a touch that merely lands
    // near it.
    if (player && player->ActiveInHierarchy() && !player->PendingDestroy()) {
        // Measured in the plane, ignoring depth: a touch off by (0.3, 0.4) is 0.5 away and still
        // grabs.
        const engine::Vec2 d = player->GetTransform().Position().XY() - p.XY();
        if (d.Length() <= kPlayerTouchRadius) return player;
    }
    return hits.empty() ? nullptr : &hits.front()->Object();
}

}  // namespace Tarvel
