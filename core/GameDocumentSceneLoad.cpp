#include "core/GameDocument.hpp"

#include "core/Names.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/ui/UIManager.hpp"
#include "services/RewardAds.hpp"
#include "ui/UIBase.hpp"

namespace Tarvel {

void GameDocument::OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode) {
    // The loading scene comes in additively and must leave the scene underneath alone.
    if (mode == engine::LoadMode::Additive) return;

    engine::Runtime& rt = engine::Runtime::Current();
    engine::SceneObject* canvas = rt.Find("MasterCanvas");
    if (!canvas) return;
    for (UIBase* panel : canvas->GetComponentsInChildren<UIBase>(true)) panel->Init();

    if (scene.Name() == names::scene::kMain) {
        StageCount = 0;
        if (!rewardAds) {
            rewardAds = RewardAds::Find();
            if (RewardAds* ads = rewardAds.Get()) ads->ShowBanner();
        }
        return;
    }
    if (scene.Name() != names::scene::kStage) return;
    // The last release of the run before switched touch input off and only a catch or a revive
    // turns it back on; a new run must start with the ball touchable.
    engine::TouchGestures::Get().SetEnabled(true);
    if (IsTutorial) engine::UIManager::Show(names::panel::kTutorial, names::scene::kStage, false, false);
}

}  // namespace Tarvel
