#pragma once
// A data-driven wrapper over the recycling grid view on the same object.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "ui/ScrollView/IScrollViewItem.hpp"

namespace engine {
class RecyclingGridView;
class RecyclingListView;
class RecyclingRow;
}  // namespace engine

namespace Tarvel::UI::ScrollView {

class InfiniteGridScrollView : public engine::Component {
public:
    engine::GridLayout param;

    // Quietly does nothing when the object carries no grid view.
    void Init(int itemsize, int colOrRowCount);

    void ClearItemData();
    void AddItemData(ScrollItem data);
    void RemoveItemData(const ScrollItem& data);

    const std::vector<ScrollItem>& ItemData() const { return _itemData; }
    engine::RecyclingGridView* GridView() const { return _listview.Get(); }

    engine::RecyclingRow* OnGetItemByIndex(engine::RecyclingListView& view, int index);

private:
    engine::Ref<engine::RecyclingGridView> _listview;
    std::vector<ScrollItem> _itemData;
};

}  // namespace Tarvel::UI::ScrollView
