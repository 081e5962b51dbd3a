/*
 * Makes anchor points by spawning the template under the parent object, and moves each one to the
 * origin as it is rented.
 */
#include "core/PointPool.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

PointPool::PointPool(engine::Transform& parentTr, engine::Template tpl)
    : _parentTr(&parentTr.Object()), _template(std::move(tpl)) {}

PointController* PointPool::CreateInstance() {
    engine::SceneObject* parent = _parentTr.Get();
    if (!parent || !_template) return nullptr;
    engine::SceneObject* o = Spawn(_template, parent->GetTransform().Position(), &parent->GetTransform());
    auto* point = o->GetComponent<PointController>();
    if (!point) {
        engine::Log::Warn("PointPool: template '" + _template.name + "' has no PointController");
        // The spawned object is already under the parent, so it is destroyed here and the caller
        // gets null.
        engine::Runtime::Current().Destroy(o);
    }
    return point;
}

void PointPool::OnBeforeRent(PointController* instance) {
    engine::ObjectPool<PointController>::OnBeforeRent(instance);
    // Undoes the parent's position, where CreateInstance spawned it.
    instance->GetTransform().SetPosition({0, 0, 0});
}

}  // namespace Tarvel
