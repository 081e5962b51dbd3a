/*
 * Builds the main menu: a camera, the master canvas with the menu panels, then the SceneMain
 * controller. The canvas has to come before the panels, which take its transform as their parent.
 */
#include "content/MainScene.hpp"

#include "content/SceneArt.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "core/Names.hpp"
#include "engine/core/Runtime.hpp"
#include "scenes/SceneMain.hpp"

namespace content {

void BuildMainScene(engine::Scene& scene) {
    engine::Runtime& rt = engine::Runtime::Current();
    art::MakeCamera(art::kNight);
    engine::SceneObject* master = panels::BuildMasterCanvas(scene);
    panels::BuildMainMenuPanel(master->GetTransform());
    rt.CreateObject(names::scene::kMain, &scene)->AddComponent<Tarvel::SceneMain>();
}

}  // namespace content
