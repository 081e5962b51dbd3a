#pragma once
// The UI's component kinds as Component kind bits: the canvas walker and the layout look them up on
// every UI object each frame, where a dynamic_cast per component per kind was most of the cost.
#include <cstdint>

#include "engine/core/SceneObject.hpp"

namespace engine::ui_kind {

inline constexpr std::uint8_t kCanvas = 1;
inline constexpr std::uint8_t kRectMask = 2;
inline constexpr std::uint8_t kGraphic = 4;
inline constexpr std::uint8_t kRectTransform = 8;

// What object.GetComponent<T>() finds, for a T whose constructor sets `bit`.
template <class T>
T* First(const SceneObject& object, std::uint8_t bit) {
    for (const auto& c : object.Components()) {
        if ((c->KindBits() & bit) && !c->PendingDestroy()) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace engine::ui_kind
