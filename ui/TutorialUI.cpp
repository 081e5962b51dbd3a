#include "ui/TutorialUI.hpp"

#include "core/Names.hpp"
#include "engine/core/Systems.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/ui/UIManager.hpp"

namespace Tarvel {

// The panel takes itself away at the first touch: the ball is set on its ring only some frames
// into the scene, and a touch before that must hide the hint as well.
void TutorialUI::Init() {
    UIBase::Init();
    // A runtime without touch input (a panel laid out alone) has nothing to hide it at.
    engine::TouchGestures* touch = engine::Systems::Find<engine::TouchGestures>();
    if (!touch) return;
    Keep(touch->OnTouchStart().Subscribe([](const engine::TouchInfo&) {
        if (engine::UIManager::IsVisible(names::panel::kTutorial, names::scene::kStage))
            engine::UIManager::Hide(names::panel::kTutorial, names::scene::kStage, false, false);
    }));
}

}  // namespace Tarvel
