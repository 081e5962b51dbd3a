/*
 * Feeds a recycling grid from a list of items. Init finds the grid on the same object and gives it
 * a row callback; each request then goes through OnGetItemByIndex to ScrollRows, which fills a row
 * from _itemData. Adding, removing and clearing change the list first and then pass the new count
 * to the grid.
 */
#include "ui/ScrollView/InfiniteGridScrollView.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "ui/ScrollView/ScrollRows.hpp"

namespace Tarvel::UI::ScrollView {

namespace {
constexpr int kInitialItemCount = 10;
constexpr float kPadding = 10.0f;
}  // namespace

void InfiniteGridScrollView::Init(int itemsize, int colOrRowCount) {
    _listview = Object().GetComponent<engine::RecyclingGridView>();
    engine::RecyclingGridView* view = _listview.Get();
    if (!view) return;
    param.padding1 = kPadding;
    param.padding2 = kPadding;
    param.countPerLine = colOrRowCount;
    param.itemSize = static_cast<float>(itemsize);
    engine::Ref<InfiniteGridScrollView> self(this);
    // The grid starts with a count of 10 whatever the list holds. An index past the list's end
    // gets a null row: with 3 items, indexes 3 to 9 return null.
    view->InitGridView(kInitialItemCount, param,
                       [self](engine::RecyclingListView& v, int index) -> engine::RecyclingRow* {
                           InfiniteGridScrollView* wrapper = self.Get();
                           return wrapper ? wrapper->OnGetItemByIndex(v, index) : nullptr;
                       });
}

engine::RecyclingRow* InfiniteGridScrollView::OnGetItemByIndex(engine::RecyclingListView& view, int index) {
    return ScrollRows::RowFor(view, index, _itemData);
}

void InfiniteGridScrollView::ClearItemData() {
    _itemData.clear();
    if (_listview) _listview->SetItemCount(0, true);
}

void InfiniteGridScrollView::AddItemData(ScrollItem data) {
    _itemData.push_back(std::move(data));
    if (_listview) _listview->SetItemCount(static_cast<int>(_itemData.size()), false);
}

void InfiniteGridScrollView::RemoveItemData(const ScrollItem& data) {
    auto it = std::find(_itemData.begin(), _itemData.end(), data);
    // Only the first match is erased, so an item added twice stays once.
    if (it != _itemData.end()) _itemData.erase(it);
    if (_listview) _listview->SetItemCount(static_cast<int>(_itemData.size()), false);
}

}  // namespace Tarvel::UI::ScrollView
