#pragma once
// Creating play-scene objects from their templates, each creation traced as `spawn` {what, x, y}.
#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Tarvel {

engine::SceneObject* Spawn(const engine::Template& tpl, engine::Vec3 position,
                           engine::Transform* parent = nullptr);

// A one-shot particle effect at `position`, traced as Spawn does: a finished effect of the same
// template fires again instead of a new object, so a burst during play allocates nothing once warm.
// Kept effects stay in their scene, idle, and go with it.
engine::SceneObject* SpawnEffect(const engine::Template& tpl, engine::Vec3 position);

// Makes idle effects of the template, untraced, until `count` are kept in the scene, so that its
// first bursts fire one of them too instead of making an object.
void ReserveEffects(const engine::Template& tpl, int count);

// `point` / `block` trace lines: what happened to a pooled object and where it stands.
void TracePooled(const char* event, const char* what, engine::Vec3 position);

}  // namespace Tarvel
