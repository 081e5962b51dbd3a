/*
 * Builds the screen that covers the old scene while the next one loads, and gives SceneLoading the
 * slider it reports through. The canvas carries a high sort order and no camera is made, since
 * this scene is added to one that is still there. The slider and its fill are complete before the
 * controller receives them.
 */
#include "content/LoadingScene.hpp"

#include "content/SceneArt.hpp"
#include "core/Names.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "scenes/SceneLoading.hpp"

namespace content {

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
    // At scale 0.7 the emblem is 280 by 364. Centred at 960 + 260 = 1220 it spans 1038 to 1402,
    // above the title box, which ends at 980.
    MakeEmblem(canvas, {0.5f, 0.5f}, {0, 260}, 0.7f);
    AddLabel(MakeBox("Title", canvas, {0.5f, 0.5f}, {0, -60}, {1000, 160}), "UPSWING", 120, true, kSnow);

    engine::SceneObject* bar = MakeBox("Progress", canvas, {0.5f, 0.5f}, {0, -260}, {760, 44});
    AddShape(bar, Shape::RoundedRect, kDusk)->cornerRadius = 22;
    engine::SceneObject* fill = MakeFill("Fill", bar);
    AddShape(fill, Shape::RoundedRect, kMint)->cornerRadius = 22;
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->interactable = false;
    // The slider works on the fill's RectTransform, which MakeFill has already added.
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    AddLabel(MakeBox("Hint", canvas, {0.5f, 0.5f}, {0, -350}, {900, 70}), "Getting the ropes ready", 44,
             false, kMist);

    engine::SceneObject* controller = rt.CreateObject(names::scene::kLoading);
    controller->AddComponent<Tarvel::SceneLoading>()->_progress = slider;
}

}  // namespace content
