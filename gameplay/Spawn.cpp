#include "gameplay/Spawn.hpp"

#include "engine/automation/Trace.hpp"
#include "engine/core/Runtime.hpp"

namespace Tarvel {

engine::SceneObject* Spawn(const engine::Template& tpl, engine::Vec3 position, engine::Transform* parent) {
    if (!tpl) return nullptr;
    engine::SceneObject* o =
        engine::Runtime::Current().Instantiate(tpl, position, engine::Quat::Identity(), parent);
    engine::Trace::Emit("spawn", {{"what", tpl.name}, {"x", position.x}, {"y", position.y}});
    return o;
}

void TracePooled(const char* event, const char* what, engine::Vec3 position) {
    engine::Trace::Emit(event, {{"what", what}, {"x", position.x}, {"y", position.y}});
}

}  // namespace Tarvel
