#include "ui/SceneStage/ReviveUI.hpp"

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UIManager.hpp"

namespace Tarvel::UI::SceneStage {

void ReviveUI::Init() {
    UIBase::Init();
    if (engine::Button* button = _reviveBtn.Get()) {
        Keep(button->OnClick().Subscribe([this](const engine::Unit&) { OnRevive(); }));
    }
}

void ReviveUI::OnRevive() {
    GameDocument& doc = GameDocument::Instance();
    // The stage scene brings the ball back inside this assignment, before the panel hides.
    doc.IsRevive = true;
    engine::UIManager::Hide(names::panel::kRevive, names::scene::kStage, false, false);
    doc._isActiveAlive = false;
}

}  // namespace Tarvel::UI::SceneStage
