/*
 * Turns a press or drag into a value from 0 to 1, moves the right anchor of the fill to it and
 * then tells the subscribers.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"

namespace engine {

void Slider::SetValue(float v) {
    // NaN would pass through the clamp and never compare equal to value_, so it is dropped here.
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    ShowFill();
    onValueChanged_.OnNext(value_);
}

void Slider::ShowFill() {
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = value_;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!interactable) return;
    auto* rt = Object().GetComponent<RectTransform>();
    if (!rt) return;
    auto r = rt->ScreenRect();
    if (!r || r->w <= 0) return;
    // A pointer at x 150 on a slider that starts at 100 and is 200 wide gives 0.25.
    SetValue((e.topLeftPx.x - r->x) / r->w);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e);
}

}  // namespace engine
