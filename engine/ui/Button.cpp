/*
 * Turns pointer events into a tint, a press sound and a click event. Two flags hold the state, and
 * ApplyLook derives the tint from them after each change, with disabled winning over pressed.
 */
#include "engine/ui/Button.hpp"

#include "engine/audio/AudioManager.hpp"
#include "engine/audio/SoundNames.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Otherwise a button disabled during a press and then enabled again would still look pressed.
    if (!on) pressed_ = false;
    ApplyLook();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Object().GetComponent<Graphic>();
    ApplyLook();
}

void Button::Update() {
    // Reapplied on each update, so changes to the public colours or the target graphic show
    // without a call.
    ApplyLook();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->tint = !interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyLook();
    // The click answers the finger going down, before the button acts on the release.
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(sound::kClick);
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again here because the button may have been disabled since the press.
    if (!interactable_ || !IsActiveAndEnabled()) return;
    onClick_.OnNext(Unit{});
}

}  // namespace engine
