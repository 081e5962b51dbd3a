/*
 * Creates the scene's root canvas object, at sort order 0, for the panel builders to hang their
 * panels under.
 */
#include "content/panels/PanelBuilders.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Canvas.hpp"

namespace content::panels {

engine::SceneObject* BuildMasterCanvas(engine::Scene& scene) {
    engine::SceneObject* o = engine::Runtime::Current().CreateObject("MasterCanvas", &scene);
    o->AddComponent<engine::Canvas>()->SetSortOrder(0);
    return o;
}

}  // namespace content::panels
