/*
 * Assembles the play scene and wires it to SceneStage, which receives templates for the ball,
 * points, blocks and death effect along with the parents to put them under. Cameras and panels are
 * built first and the controller last, so that everything it points to already exists.
 */
#include "content/StageScene.hpp"

#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/templates/StageTemplates.hpp"
#include "core/Names.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/BackgroundEase.hpp"
#include "gameplay/CameraShaker.hpp"
#include "gameplay/SceneStage.hpp"

namespace content {

void BuildStageScene(engine::Scene& scene) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::SceneObject* camera = art::MakeCamera(art::kDusk);
    camera->GetComponent<engine::Camera>()->orthographicSize = tuning::kCameraHalfHeight;
    // Both effects sit on the main camera object itself, while the virtual camera is a separate
    // object that is handed to the controller below.
    camera->AddComponent<Tarvel::BackgroundEase>();
    camera->AddComponent<Tarvel::CameraShaker>();
    engine::SceneObject* follow = templates::MakeVirtualCamera();

    engine::SceneObject* points = rt.CreateObject("PointTr", &scene);
    engine::SceneObject* blocks = rt.CreateObject("BlockTr", &scene);

    engine::SceneObject* master = panels::BuildMasterCanvas(scene);
    panels::BuildStagePanels(master->GetTransform());

    auto* stage = rt.CreateObject(names::scene::kStage, &scene)->AddComponent<Tarvel::SceneStage>();
    stage->_playerTemplate = templates::Ball();
    // Takes the address of the parent's own transform, so destroying that object would leave the
    // controller with a dangling pointer.
    stage->PointTr = &points->GetTransform();
    stage->Point = templates::AnchorPoint();
    stage->BlockTr = &blocks->GetTransform();
    stage->Block = templates::Block();
    stage->_deathParticle = templates::DeathParticle();
    stage->virtualCamera = follow->GetComponent<engine::VirtualCamera>();
}

}  // namespace content
