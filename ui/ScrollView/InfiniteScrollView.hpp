#pragma once
// A data-driven wrapper over the recycling list view on the same object: item i shows in row i,
// filled through the row's IScrollViewItem.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "ui/ScrollView/IScrollViewItem.hpp"

namespace engine {
class RecyclingListView;
class RecyclingRow;
}  // namespace engine

namespace Tarvel::UI::ScrollView {

class InfiniteScrollView : public engine::Component {
public:
    using SnapHandler = std::function<void(engine::RecyclingListView&, engine::RecyclingRow*)>;

    SnapHandler SnapTargetFinishedEventHandler;
    SnapHandler SnapTargetChangedEventHandler;

    void Init();

    // The item nearest the snap point, and the view's item count (-1 and 0 without a view).
    int CurIndex() const;
    int MaxIndex() const;

    void ClearItemData();
    void AddItemData(ScrollItem data);
    void RemoveItemData(const ScrollItem& data);
    void MoveToIndex(int index);

    const std::vector<ScrollItem>& ItemData() const { return _itemData; }
    engine::RecyclingListView* ListView() const { return _listview.Get(); }

    engine::RecyclingRow* OnGetItemByIndex(engine::RecyclingListView& view, int index);
    void OnSnapTargetChangedEventHandler(engine::RecyclingListView& view, engine::RecyclingRow* item);
    void OnSnapTargetFinishedEventHandler(engine::RecyclingListView& view, engine::RecyclingRow* item);

private:
    engine::Ref<engine::RecyclingListView> _listview;
    std::vector<ScrollItem> _itemData;
};

}  // namespace Tarvel::UI::ScrollView
