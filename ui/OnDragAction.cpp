/*
 * Drag events go through OnClickAction::Invoke, so these lists share its rules: calls in order, on
 * a copy, with empty handlers skipped.
 */
#include "ui/OnDragAction.hpp"

#include "ui/OnClickAction.hpp"

namespace Tarvel {

void OnDragAction::OnBeginDrag(const engine::PointerEventData& e) {
    OnClickAction::Invoke(OnDragStartEventHandler, e);
}
void OnDragAction::OnDrag(const engine::PointerEventData& e) {
    OnClickAction::Invoke(OnDragEventHandler, e);
}
void OnDragAction::OnEndDrag(const engine::PointerEventData& e) {
    OnClickAction::Invoke(OnDragEndEventHandler, e);
}

}  // namespace Tarvel
