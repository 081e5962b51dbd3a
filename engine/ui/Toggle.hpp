#pragma once
// An on/off control: a click flips it. The check mark graphic shows while it is on.
// OnValueChanged() delivers the current value at once on Subscribe (SubscribeChanges skips it),
// then every change.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace engine {

class Toggle : public Component, public IPointerClickHandler {
public:
    Ref<Graphic> checkmark;

    bool IsOn() const { return isOn_.Value(); }
    void SetIsOn(bool on);
    ReactiveProperty<bool>& OnValueChanged() { return isOn_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    void Awake() override { ShowCheck(); }
    void Update() override { ShowCheck(); }
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowCheck();
    ReactiveProperty<bool> isOn_{false};
    bool interactable_ = true;
};

}  // namespace engine
