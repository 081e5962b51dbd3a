#pragma once
// A clickable control: tints its target graphic (by default the graphic on its own object) with
// the normal, pressed or disabled look, plays the "Click" sound when pressed, and sends a click
// when pressed and released on it.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    Ref<Graphic> targetGraphic;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool Pressed() const { return pressed_; }
    Subject<Unit>& OnClick() { return onClick_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ApplyLook();
    bool interactable_ = true;
    bool pressed_ = false;
    Subject<Unit> onClick_;
};

}  // namespace engine
