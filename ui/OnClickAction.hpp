#pragma once
// Relays the UI's click, pointer-down and pointer-up events on this object to callback lists.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace Tarvel {

class OnClickAction : public engine::Component,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    using Handler = std::function<void(const engine::PointerEventData&)>;

    std::vector<Handler> OnClickEventHandler;
    std::vector<Handler> OnClickDownEventHandler;
    std::vector<Handler> OnClickUpEventHandler;

    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    // Calls every handler in order; a handler may change the list meanwhile.
    static void Invoke(const std::vector<Handler>& handlers, const engine::PointerEventData& e);
};

}  // namespace Tarvel
