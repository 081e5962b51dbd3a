/*
 * Sets up the list view and clears it through a reference looked up at each call, so a missing
 * view makes the clearing do nothing.
 */
#include "ui/LeaderBoardUI.hpp"

#include "engine/ui/Toggle.hpp"
#include "ui/ScrollView/InfiniteScrollView.hpp"

namespace Tarvel {

void LeaderBoardUI::Init() {
    UIBase::Init();
    if (UI::ScrollView::InfiniteScrollView* view = _scrollView.Get()) view->Init();
    // A shorter list or an unset entry is skipped.
    for (size_t i = 0; i < 2 && i < toggles.size(); ++i) {
        engine::Toggle* toggle = toggles[i].Get();
        if (!toggle) continue;
        Keep(toggle->OnValueChanged().SubscribeChanges([this](const bool&) {
            if (UI::ScrollView::InfiniteScrollView* view = _scrollView.Get()) view->ClearItemData();
        }));
    }
}

void LeaderBoardUI::AfterShow() {
    UIBase::AfterShow();
    if (UI::ScrollView::InfiniteScrollView* view = _scrollView.Get()) view->ClearItemData();
}

}  // namespace Tarvel
