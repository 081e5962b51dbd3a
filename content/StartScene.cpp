#include "content/StartScene.hpp"

#include "content/SceneArt.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/CoreSCR.hpp"
#include "scenes/SceneStart.hpp"
#include "services/RewardAds.hpp"

namespace content {

void BuildStartScene(engine::Scene& scene) {
    using namespace art;
    using Shape = engine::Image::Shape;
    engine::Runtime& rt = engine::Runtime::Current();

    // The game document hooks scene loads from its creation on; make it before any switch.
    Tarvel::GameDocument::Instance();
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

}  // namespace content
