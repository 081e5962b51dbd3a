/*
 * Builds four scenes in code: each builder creates its objects, attaches components and wires the
 * pointers between them, and RegisterScenes ties each builder to the name its scene is loaded by.
 * Canvas pieces come from the art helpers, whole panels from the panel builders, and pooled things
 * from the templates. In each builder the scene controller is made last, because it is handed
 * objects built before it.
 */
#include "content/GameScenes.hpp"

#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "content/panels/PanelBuilders.hpp"
#include "content/templates/StageTemplates.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/OrientationLayout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "gameplay/BackgroundEase.hpp"
#include "gameplay/CameraShaker.hpp"
#include "scenes/CoreSCR.hpp"
#include "scenes/SceneLoading.hpp"
#include "scenes/SceneMain.hpp"
#include "scenes/SceneStage.hpp"
#include "scenes/SceneStart.hpp"
#include "services/RewardAds.hpp"
#include "ui/SceneLoadedHandler.hpp"

namespace content {

void BuildStartScene(engine::Scene& scene) {
    using namespace art;
    using Shape = engine::Image::Shape;

    // Every scene load from here on initialises its panels; hook it before any switch.
    Tarvel::SceneLoadedHandler::Instance().HookSceneLoads();
    MakeCamera(kNight);
    engine::SceneObject* canvas = MakeCanvas("StartCanvas", 0);
    AddShape(MakeFill("Backdrop", canvas), Shape::Rect, kNight);
    engine::SceneObject* glow = MakeBox("Glow", canvas, {0.5f, 0.62f}, {0, 0}, {1000, 1000});
    AddShape(glow, Shape::Circle, kDusk.WithAlpha(0.6f));
    MakeEmblem(canvas, {0.5f, 0.62f}, {0, 0}, 1.0f);
    engine::SceneObject* title = MakeBox("Title", canvas, {0.5f, 0.5f}, {0, -160}, {1000, 180});
    AddLabel(title, "UPSWING", 150, true, kSnow);
    engine::SceneObject* tagline = MakeBox("Tagline", canvas, {0.5f, 0.5f}, {0, -270}, {1000, 70});
    AddLabel(tagline, "one finger, one rope, up you go", 44, false, kMist);
    engine::SceneObject* loading = MakeBox("LoadingText", canvas, {0.5f, 0.0f}, {0, 260}, {800, 80});
    engine::Text* caption = AddLabel(loading, "Loading", 52, true, kSun);
    // On a screen wider than high the column is squeezed into its 1080 units of height.
    auto* layout = canvas->AddComponent<engine::OrientationLayout>();
    // Records two poses for one object: the upright offset at the default scale, and the sideways
    // offset with its own scale. The upright offset repeats the one given when the object was made
    // (the title has -160 in both), so change the two together. A null object is skipped.
    auto place = [layout](engine::SceneObject* o, engine::Vec2 upright, engine::Vec2 side, float scale) {
        if (o) layout->Add(*o->GetComponent<engine::RectTransform>(), {upright}, {side, scale});
    };
    // Glow and emblem share an anchor and move by the same -50, which keeps them concentric on a
    // wide screen.
    place(glow, {0, 0}, {0, -50}, 0.75f);
    // Looked up by name because MakeEmblem returns nothing. If the name there changes, the emblem
    // silently loses its sideways pose.
    engine::Transform* emblem = canvas->GetTransform().Find("Emblem");
    // In 1080 units of height the centre lands at 0.62 * 1080 - 50, about 620. At scale 0.7 the
    // 520-unit box is 364 high and ends near 438, just about where the title's box begins (440);
    // at full size it would reach down to 360, across the title.
    place(emblem ? &emblem->Object() : nullptr, {0, 0}, {0, -50}, 0.7f);
    // Labels keep their scale: type is drawn at the canvas's scale alone.
    place(title, {0, -160}, {0, -190}, 1.0f);
    place(tagline, {0, -270}, {0, -300}, 1.0f);
    // The caption hangs off the bottom edge, the tagline off the middle. Sideways the tagline's
    // box spans 205 to 275, so a caption left at 260 (220 to 300) would run into it; at 140 it
    // ends at 180.
    place(loading, {0, 260}, {0, 140}, 1.0f);

    // Both stay for the whole run: the ads must have started before the first main-menu load
    // asks for the banner, and the back key must work from the first frame.
    Tarvel::RewardAds::CreateObject(&scene);
    engine::Objects::Create("CoreSCR", &scene)->AddComponent<Tarvel::CoreSCR>();

    // The caption is assigned after AddComponent has returned, so nothing that runs inside that
    // call may count on it.
    engine::Objects::Create(names::scene::kStart, &scene)->AddComponent<Tarvel::SceneStart>()->_loadingTxt =
        caption;
}

namespace {
// Above the scene being left, its panels and its banner.
constexpr int kLoadingSortOrder = 500;
}  // namespace

// Leaves its scene argument unused and makes no camera, since this scene is laid over the one
// being left.
void BuildLoadingScene(engine::Scene&) {
    using namespace art;
    using Shape = engine::Image::Shape;

    engine::SceneObject* canvas = MakeCanvas("LoadingCanvas", kLoadingSortOrder);
    // Catches the pointer so nothing underneath is pressed while the next scene loads.
    AddShape(MakeFill("Backdrop", canvas), Shape::Rect, kNight)->raycastTarget = true;
    MakeEmblem(canvas, {0.5f, 0.5f}, {0, 260}, 0.7f);
    AddLabel(MakeBox("Title", canvas, {0.5f, 0.5f}, {0, -60}, {1000, 160}), "UPSWING", 120, true, kSnow);

    engine::SceneObject* bar = MakeBox("Progress", canvas, {0.5f, 0.5f}, {0, -260}, {760, 44});
    // A radius of 22 is half the bar's height of 44, which makes the ends full half circles; the
    // fill uses the same radius to match the track.
    AddShape(bar, Shape::RoundedRect, kDusk)->cornerRadius = 22;
    engine::SceneObject* fill = MakeFill("Fill", bar);
    AddShape(fill, Shape::RoundedRect, kMint)->cornerRadius = 22;
    auto* slider = bar->AddComponent<engine::Slider>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider->interactable = false;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    AddLabel(MakeBox("Hint", canvas, {0.5f, 0.5f}, {0, -350}, {900, 70}), "Getting the ropes ready", 44,
             false, kMist);

    engine::SceneObject* controller = engine::Objects::Create(names::scene::kLoading);
    controller->AddComponent<Tarvel::SceneLoading>()->_progress = slider;
}

// The master canvas has to exist before the menu panel, which is built under its transform.
void BuildMainScene(engine::Scene& scene) {
    art::MakeCamera(art::kNight);
    engine::SceneObject* master = panels::BuildMasterCanvas(scene);
    panels::BuildMainMenuPanel(master->GetTransform());
    engine::Objects::Create(names::scene::kMain, &scene)->AddComponent<Tarvel::SceneMain>();
}

void BuildStageScene(engine::Scene& scene) {
    engine::SceneObject* camera = art::MakeCamera(art::kDusk);
    camera->GetComponent<engine::Camera>()->orthographicSize = tuning::kCameraHalfHeight;
    camera->AddComponent<Tarvel::BackgroundEase>();
    camera->AddComponent<Tarvel::CameraShaker>();
    // Kept for the end of the builder, where the controller receives its VirtualCamera component.
    engine::SceneObject* follow = templates::MakeVirtualCamera();

    // Two empty parents, one for points and one for blocks, handed to the controller below as
    // PointTr and BlockTr.
    engine::SceneObject* points = engine::Objects::Create("PointTr", &scene);
    engine::SceneObject* blocks = engine::Objects::Create("BlockTr", &scene);

    engine::SceneObject* master = panels::BuildMasterCanvas(scene);
    panels::BuildStagePanels(master->GetTransform());

    // The controller gets two kinds of references: transforms and a camera component of objects
    // built above, and templates for the ball, points, blocks and death particle. Each must be set
    // here; this builder has no later step that fills in a forgotten one.
    auto* stage = engine::Objects::Create(names::scene::kStage, &scene)->AddComponent<Tarvel::SceneStage>();
    stage->_playerTemplate = templates::Ball();
    stage->PointTr = &points->GetTransform();
    stage->Point = templates::AnchorPoint();
    stage->BlockTr = &blocks->GetTransform();
    stage->Block = templates::Block();
    stage->_deathParticle = templates::DeathParticle();
    stage->virtualCamera = follow->GetComponent<engine::VirtualCamera>();
}

// The builders also name their controller objects with these constants, so changing one renames
// both the scene and its controller object.
void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(names::scene::kStart, BuildStartScene);
    scenes.Register(names::scene::kLoading, BuildLoadingScene);
    scenes.Register(names::scene::kMain, BuildMainScene);
    scenes.Register(names::scene::kStage, BuildStageScene);
}

}  // namespace content
