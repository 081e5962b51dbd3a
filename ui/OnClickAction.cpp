/*
 * Hands each pointer event to its own callback list through one shared Invoke.
 */
#include "ui/OnClickAction.hpp"

namespace Tarvel {

void OnClickAction::Invoke(const std::vector<Handler>& handlers, const engine::PointerEventData& e) {
    if (handlers.empty()) return;
    // The loop runs on a copy, so handlers added or removed by a call count from the next event
    // on.
    const std::vector<Handler> copy = handlers;
    for (const Handler& h : copy) {
        // Calling an empty std::function would throw.
        if (h) h(e);
    }
}

void OnClickAction::OnPointerClick(const engine::PointerEventData& e) {
    Invoke(OnClickEventHandler, e);
}
void OnClickAction::OnPointerDown(const engine::PointerEventData& e) {
    Invoke(OnClickDownEventHandler, e);
}
void OnClickAction::OnPointerUp(const engine::PointerEventData& e) {
    Invoke(OnClickUpEventHandler, e);
}

}  // namespace Tarvel
