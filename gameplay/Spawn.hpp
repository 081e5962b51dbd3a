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

// `point` / `block` trace lines: what happened to a pooled object and where it stands.
void TracePooled(const char* event, const char* what, engine::Vec3 position);

}  // namespace Tarvel
