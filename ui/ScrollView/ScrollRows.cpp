/*
 * Turns an index into a filled row: it checks the item, takes a row from the view, and passes the
 * item to the row's IScrollViewItem. An index out of range or a null item returns before a row is
 * taken.
 */
#include "ui/ScrollView/ScrollRows.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RecyclingListView.hpp"

namespace Tarvel::UI::ScrollView {

engine::RecyclingRow* ScrollRows::RowFor(engine::RecyclingListView& view, int index,
                                         const std::vector<ScrollItem>& items) {
    if (index < 0) return nullptr;
    if (index >= static_cast<int>(items.size())) return nullptr;
    const ScrollItem& item = items[static_cast<size_t>(index)];
    if (!item) return nullptr;
    engine::RecyclingRow* row = view.NewRowFromTemplate("");
    if (!row) return nullptr;
    auto* component = row->Object().GetComponent<IScrollViewItem>();
    // A row without the component is still returned, just not filled.
    if (!component) return row;
    // The flag lives on the row, so a row that comes back for another item skips Init and only
    // gets new data.
    if (!row->initHandlerCalled) {
        row->initHandlerCalled = true;
        component->Init();
    }
    component->SetData(item);
    return row;
}

}  // namespace Tarvel::UI::ScrollView
