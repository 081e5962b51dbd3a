/*
 * Drives a recycling list view from a vector of items and passes the view's snap events on to
 * handlers set from outside. Init connects the two: row requests go through OnGetItemByIndex to
 * ScrollRows, which reads _itemData at the asked index. The item methods edit the vector first and
 * then give the view its new count, so the vector is the source and the view follows it.
 */
#include "ui/ScrollView/InfiniteScrollView.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "ui/ScrollView/ScrollRows.hpp"

namespace Tarvel::UI::ScrollView {

void InfiniteScrollView::Init() {
    _listview = Object().GetComponent<engine::RecyclingListView>();
    engine::RecyclingListView* view = _listview.Get();
    if (!view) return;
    // The callbacks hold a Ref instead of a bare this and look the component up on each call, so
    // once it no longer resolves, rows come back null and snap events are dropped.
    engine::Ref<InfiniteScrollView> self(this);
    view->InitListView(-1, [self](engine::RecyclingListView& v, int index) -> engine::RecyclingRow* {
        InfiniteScrollView* wrapper = self.Get();
        return wrapper ? wrapper->OnGetItemByIndex(v, index) : nullptr;
    });
    view->SetOnSnapNearestChanged([self](engine::RecyclingListView& v, engine::RecyclingRow* row) {
        if (InfiniteScrollView* wrapper = self.Get()) wrapper->OnSnapTargetChangedEventHandler(v, row);
    });
    view->SetOnSnapFinished([self](engine::RecyclingListView& v, engine::RecyclingRow* row) {
        if (InfiniteScrollView* wrapper = self.Get()) wrapper->OnSnapTargetFinishedEventHandler(v, row);
    });
}

int InfiniteScrollView::CurIndex() const {
    return _listview ? _listview->NearestIndex() : -1;
}

int InfiniteScrollView::MaxIndex() const {
    return _listview ? _listview->TotalCount() : 0;
}

void InfiniteScrollView::OnSnapTargetChangedEventHandler(engine::RecyclingListView& view,
                                                         engine::RecyclingRow* item) {
    // The handler is read when the event arrives, so it can be set or replaced after Init. Calling
    // an empty std::function would throw, hence the test.
    if (SnapTargetChangedEventHandler) SnapTargetChangedEventHandler(view, item);
}

void InfiniteScrollView::OnSnapTargetFinishedEventHandler(engine::RecyclingListView& view,
                                                          engine::RecyclingRow* item) {
    if (SnapTargetFinishedEventHandler) SnapTargetFinishedEventHandler(view, item);
}

engine::RecyclingRow* InfiniteScrollView::OnGetItemByIndex(engine::RecyclingListView& view, int index) {
    return ScrollRows::RowFor(view, index, _itemData);
}

void InfiniteScrollView::ClearItemData() {
    _itemData.clear();
    if (_listview) _listview->SetItemCount(0, false);
}

void InfiniteScrollView::AddItemData(ScrollItem data) {
    _itemData.push_back(std::move(data));
    // The item is stored before the count grows, so a row request for the new index finds it; the
    // other way round RowFor would return null.
    if (_listview) _listview->SetItemCount(static_cast<int>(_itemData.size()), false);
}

void InfiniteScrollView::RemoveItemData(const ScrollItem& data) {
    auto it = std::find(_itemData.begin(), _itemData.end(), data);
    // Items match by pointer, so a separate object with equal contents is not found and the vector
    // stays as it was.
    if (it != _itemData.end()) _itemData.erase(it);
    if (_listview) _listview->SetItemCount(static_cast<int>(_itemData.size()), true);
}

void InfiniteScrollView::MoveToIndex(int index) {
    if (!_listview) return;
    if (_listview->TotalCount() >= index) _listview->MoveTo(index, 0.0f);
}

}  // namespace Tarvel::UI::ScrollView
