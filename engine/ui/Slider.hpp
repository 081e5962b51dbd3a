#pragma once
// A value from 0 to 1 shown by a fill rect (its right edge follows the value). When interactable,
// pressing or dragging on it sets the value from the pointer's x.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    bool interactable = true;

    float Value() const { return value_; }
    // Clamped to 0..1; notifies only on change.
    void SetValue(float v);
    Subject<float>& OnValueChanged() { return onValueChanged_; }

    void Awake() override { ShowFill(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void ShowFill();
    void SetFromPointer(const PointerEventData& e);
    float value_ = 0.0f;
    Subject<float> onValueChanged_;
};

}  // namespace engine
