#pragma once
// Base of every panel: finds the panel's background overlay (a click on it acts as the back
// button) and its panel-manager element. Init runs after every non-additive scene load, also on
// panels whose object is inactive; BeforeShow and AfterShow are bound to the element's show events.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class PanelElement;
struct PointerEventData;
}  // namespace engine

namespace Tarvel {

class OnClickAction;

class UIBase : public engine::Component {
public:
    virtual void Init();
    virtual void BeforeShow();
    virtual void AfterShow();

    OnClickAction* Overlay() const { return _overlay.Get(); }
    engine::PanelElement* UiElement() const { return _uiElement.Get(); }

private:
    void onClickBackground(const engine::PointerEventData& e);

    engine::Ref<OnClickAction> _overlay;
    engine::Ref<engine::PanelElement> _uiElement;
};

}  // namespace Tarvel
