/*
 * Flips a stored on/off value on a click and enables or disables the check mark graphic to match.
 */
#include "engine/ui/Toggle.hpp"

namespace engine {

void Toggle::SetIsOn(bool on) {
    isOn_.SetValue(on);
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = checkmark.Get()) g->SetEnabled(isOn_.Value());
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    SetIsOn(!IsOn());
}

}  // namespace engine
