/*
 * Connects a panel to the panel manager: clicks on its background overlay raise the back button,
 * and its panel element is handed over for initialisation. Either part may be absent, and its step
 * is then skipped. The show hooks are empty so that derived panels override only what they need.
 */
#include "ui/UIBase.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/UIManager.hpp"
#include "ui/OnClickAction.hpp"

namespace Tarvel {

void UIBase::Init() {
    // Active objects only: a panel whose own object is inactive gets no overlay.
    _overlay = Object().GetComponentInChildren<OnClickAction>(false);
    if (OnClickAction* overlay = _overlay.Get()) {
        // The overlay's handler holds a Ref, so a click does nothing once the panel no longer
        // resolves.
        engine::Ref<UIBase> self(this);
        overlay->OnClickEventHandler.push_back([self](const engine::PointerEventData& e) {
            if (UIBase* panel = self.Get()) panel->onClickBackground(e);
        });
    }
    _uiElement = Object().GetComponent<engine::PanelElement>();
    if (engine::PanelElement* element = _uiElement.Get()) engine::UIManager::InitElement(*element);
}

void UIBase::BeforeShow() {}

void UIBase::AfterShow() {}

void UIBase::onClickBackground(const engine::PointerEventData&) {
    engine::UIManager::RaiseBackButton();
}

}  // namespace Tarvel
