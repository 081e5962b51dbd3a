#include "content/GameScenes.hpp"

#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/templates/StageTemplates.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "gameplay/BackgroundEase.hpp"
#include "gameplay/CameraShaker.hpp"
#include "gameplay/SceneStage.hpp"
#include "scenes/CoreSCR.hpp"
#include "scenes/SceneLoading.hpp"
#include "scenes/SceneMain.hpp"
#include "scenes/SceneStart.hpp"
#include "services/RewardAds.hpp"

namespace content {

void BuildStartScene(engine::Scene& scene) {
    using namespace art;
    using Shape = engine::Image::Shape;
    engine::Runtime& rt = engine::Runtime::Current();

    // The game document hooks scene loads from its creation on; make it before any switch.
    Tarvel::GameDocument::Instance().HookSceneLoads();
    MakeCamera(kNight);
    engine::SceneObject* canvas = MakeCanvas("StartCanvas", 0);
    AddShape(MakeFill("Backdrop", canvas), Shape::Rect, kNight);
    AddShape(MakeBox("Glow", canvas, {0.5f, 0.62f}, {0, 0}, {1000, 1000}), Shape::Circle,
             kDusk.WithAlpha(0.6f));
    MakeEmblem(canvas, {0.5f, 0.62f}, {0, 0}, 1.0f);
    AddLabel(MakeBox("Title", canvas, {0.5f, 0.5f}, {0, -160}, {1000, 180}), "UPSWING", 150, true, kSnow);
    AddLabel(MakeBox("Tagline", canvas, {0.5f, 0.5f}, {0, -270}, {1000, 70}),
             "one finger, one rope, up you go", 44, false, kMist);
    engine::Text* caption = AddLabel(MakeBox("LoadingText", canvas, {0.5f, 0.0f}, {0, 260}, {800, 80}),
                                     "Loading", 52, true, kSun);

    // Both stay for the whole run: the ads must have started before the first main-menu load
    // asks for the banner, and the back key must work from the first frame.
    Tarvel::RewardAds::CreateObject(&scene);
    rt.CreateObject("CoreSCR", &scene)->AddComponent<Tarvel::CoreSCR>();

    rt.CreateObject(names::scene::kStart, &scene)->AddComponent<Tarvel::SceneStart>()->_loadingTxt = caption;
}

namespace {
// Above the scene being left, its panels and its banner.
constexpr int kLoadingSortOrder = 500;
}  // namespace

void BuildLoadingScene(engine::Scene&) {
    using namespace art;
    using Shape = engine::Image::Shape;
    engine::Runtime& rt = engine::Runtime::Current();

    engine::SceneObject* canvas = MakeCanvas("LoadingCanvas", kLoadingSortOrder);
    // Catches the pointer so nothing underneath is pressed while the next scene loads.
    AddShape(MakeFill("Backdrop", canvas), Shape::Rect, kNight)->raycastTarget = true;
    MakeEmblem(canvas, {0.5f, 0.5f}, {0, 260}, 0.7f);
    AddLabel(MakeBox("Title", canvas, {0.5f, 0.5f}, {0, -60}, {1000, 160}), "UPSWING", 120, true, kSnow);

    engine::SceneObject* bar = MakeBox("Progress", canvas, {0.5f, 0.5f}, {0, -260}, {760, 44});
    AddShape(bar, Shape::RoundedRect, kDusk)->cornerRadius = 22;
    engine::SceneObject* fill = MakeFill("Fill", bar);
    AddShape(fill, Shape::RoundedRect, kMint)->cornerRadius = 22;
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    AddLabel(MakeBox("Hint", canvas, {0.5f, 0.5f}, {0, -350}, {900, 70}), "Getting the ropes ready", 44,
             false, kMist);

    engine::SceneObject* controller = rt.CreateObject(names::scene::kLoading);
    controller->AddComponent<Tarvel::SceneLoading>()->_progress = slider;
}

void BuildMainScene(engine::Scene& scene) {
    engine::Runtime& rt = engine::Runtime::Current();
    art::MakeCamera(art::kNight);
    engine::SceneObject* master = panels::BuildMasterCanvas(scene);
    panels::BuildMainMenuPanel(master->GetTransform());
    rt.CreateObject(names::scene::kMain, &scene)->AddComponent<Tarvel::SceneMain>();
}

void BuildStageScene(engine::Scene& scene) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::SceneObject* camera = art::MakeCamera(art::kDusk);
    camera->GetComponent<engine::Camera>()->orthographicSize = tuning::kCameraHalfHeight;
    camera->AddComponent<Tarvel::BackgroundEase>();
    camera->AddComponent<Tarvel::CameraShaker>();
    engine::SceneObject* follow = templates::MakeVirtualCamera();

    engine::SceneObject* points = rt.CreateObject("PointTr", &scene);
    engine::SceneObject* blocks = rt.CreateObject("BlockTr", &scene);

    engine::SceneObject* master = panels::BuildMasterCanvas(scene);
    panels::BuildStagePanels(master->GetTransform());

    auto* stage = rt.CreateObject(names::scene::kStage, &scene)->AddComponent<Tarvel::SceneStage>();
    stage->_playerTemplate = templates::Ball();
    stage->PointTr = &points->GetTransform();
    stage->Point = templates::AnchorPoint();
    stage->BlockTr = &blocks->GetTransform();
    stage->Block = templates::Block();
    stage->_deathParticle = templates::DeathParticle();
    stage->virtualCamera = follow->GetComponent<engine::VirtualCamera>();
}

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(names::scene::kStart, BuildStartScene);
    scenes.Register(names::scene::kLoading, BuildLoadingScene);
    scenes.Register(names::scene::kMain, BuildMainScene);
    scenes.Register(names::scene::kStage, BuildStageScene);
}

}  // namespace content
