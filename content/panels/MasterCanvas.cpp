/*
 * Creates the root canvas object in the given scene, at sorting order 0, for panel builders to
 * fill.
 */
#include "content/panels/PanelBuilders.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Canvas.hpp"

namespace content::panels {

engine::SceneObject* BuildMasterCanvas(engine::Scene& scene) {
    engine::SceneObject* o = engine::Objects::Create("MasterCanvas", &scene);
    o->AddComponent<engine::Canvas>()->SetSortOrder(0);
    return o;
}

}  // namespace content::panels
