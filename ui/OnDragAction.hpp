#pragma once
// Relays the UI's drag start, drag and drag end events on this object to callback lists.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace Tarvel {

class OnDragAction : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    using Handler = std::function<void(const engine::PointerEventData&)>;

    std::vector<Handler> OnDragStartEventHandler;
    std::vector<Handler> OnDragEventHandler;
    std::vector<Handler> OnDragEndEventHandler;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
};

}  // namespace Tarvel
