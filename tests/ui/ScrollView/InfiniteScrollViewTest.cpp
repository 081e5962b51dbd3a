/*
 * Exercises a list wrapper that holds shared item pointers and shows them through a recycling
 * view, where a few row objects serve a long list. Items go in through AddItemData, and
 * OnGetItemByIndex answers for an index with a row, or with null where nothing is to be shown.
 * Rows are 100 units high and the view 1000, which is where the scroll numbers come from: item 500
 * at the top means 500 * 100 = 50000. Each test calls Init before it adds items.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScrollFixture.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "ui/ScrollView/InfiniteScrollView.hpp"

namespace {

using scrolltest::ScrollItem;
using Tarvel::UI::ScrollView::InfiniteScrollView;

// view belongs to the list made last, and items keeps the same pointers that were added, so a test
// can name an item by identity and not only by its number.
class InfiniteScrollViewTest : public scrolltest::ScrollFixture {
protected:
    InfiniteScrollView* MakeList() {
        auto* list = Make<engine::RecyclingListView, InfiniteScrollView>();
        list->Init();
        view = list->ListView();
        EXPECT_NE(view, nullptr);
        return list;
    }
    InfiniteScrollView* Filled(int n) {
        InfiniteScrollView* list = MakeList();
        items = Numbers(n);
        for (const ScrollItem& item : items) list->AddItemData(item);
        return list;
    }
    engine::RecyclingListView* view = nullptr;
    std::vector<ScrollItem> items;
};

TEST_F(InfiniteScrollViewTest, AThousandItemsScrollThroughAHandfulOfRows) {
    InfiniteScrollView* list = Filled(1000);
    // MaxIndex equals the item count, one past the last valid index.
    EXPECT_EQ(list->MaxIndex(), 1000);
    ASSERT_EQ(view->ShownRows().size(), 10u);
    const int distinct = ScrollThrough(*view, items);
    EXPECT_LE(distinct, 12);
    EXPECT_EQ(view->RowsMade(), distinct);
    int fills = 0;
    for (engine::RecyclingRow* r : view->ShownRows()) fills += Row(r)->fills;
    // Ten rows are on show, so a sum above 10 means that at least one of them was filled more than
    // once.
    EXPECT_GT(fills, static_cast<int>(view->ShownRows().size()))
        << "rows were filled again as they came back";
}

TEST_F(InfiniteScrollViewTest, NoRowWhereThereIsNoItem) {
    InfiniteScrollView* list = MakeList();
    EXPECT_EQ(list->OnGetItemByIndex(*view, 0), nullptr);
    EXPECT_TRUE(view->ShownRows().empty()) << "an empty list shows no rows";

    items = Numbers(5);
    items[2] = nullptr;
    for (const ScrollItem& item : items) list->AddItemData(item);
    // Below the range, the null item, the item count itself and one past it: each must give no
    // row.
    for (int index : {-1, 2, 5, 6}) EXPECT_EQ(list->OnGetItemByIndex(*view, index), nullptr) << index;
    std::vector<int> shown;
    for (engine::RecyclingRow* r : view->ShownRows()) shown.push_back(NumberOf(Row(r)->shown));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 3, 4})) << "a null item leaves a gap, the rest still show";
}

TEST_F(InfiniteScrollViewTest, ChangesToTheItemsKeepOrResetTheScrollPosition) {
    struct Case {
        const char* what;
        bool add, known;  // add a new item, or remove an item that is / is not in the list
        size_t itemsAfter;
        bool positionKept;
    };
    const Case cases[] = {
        {"add", true, false, 1001, true},
        {"remove an item in the list", false, true, 999, false},
        {"remove an item not in the list", false, false, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfiniteScrollView* list = Filled(1000);
        view->SetScrollPosition(3000);
        if (c.add) {
            list->AddItemData(std::make_shared<int>(1000));
        } else {
            // The second pointer holds 500, a number that is in the list, but it is another
            // object. Removal goes by pointer, so all 1000 items stay, though the scroll position
            // still returns to 0.
            list->RemoveItemData(c.known ? items[500] : std::make_shared<int>(500));
        }
        EXPECT_EQ(list->ItemData().size(), c.itemsAfter);
        EXPECT_EQ(view->TotalCount(), static_cast<int>(c.itemsAfter));
        EXPECT_FLOAT_EQ(view->ScrollPosition(), c.positionKept ? 3000.0f : 0.0f);
        rt.Destroy(&list->Object());
        Frames();
    }
    InfiniteScrollView* list = Filled(1000);
    list->ClearItemData();
    EXPECT_TRUE(list->ItemData().empty());
    EXPECT_EQ(view->TotalCount(), 0);
    EXPECT_TRUE(view->ShownRows().empty());
}

TEST_F(InfiniteScrollViewTest, MoveToIndexBringsAnItemToTheTop) {
    InfiniteScrollView* list = Filled(1000);
    const float last = view->MaxScroll();
    struct Case {
        int index;
        float scroll;
    };
    // Past the item count nothing moves; the item count itself means the last item.
    for (const Case& c : {Case{500, 50000}, Case{3, 300}, Case{1001, 300}, Case{1000, last}, Case{0, 0}}) {
        // The cases share one list and depend on their order: 1001 is ignored, so the position is
        // still the 300 left by index 3.
        list->MoveToIndex(c.index);
        EXPECT_FLOAT_EQ(view->ScrollPosition(), c.scroll) << c.index;
    }
    view->snapPoint = 0.45f;  // 450 units down the view: item 44's centre when item 40 is on top
    list->MoveToIndex(40);
    // Item 40 on top means a scroll of 4000, so the snap line lies at 4000 + 450 = 4450, the
    // middle of item 44 (4400 to 4500).
    EXPECT_EQ(list->CurIndex(), 44);
}

TEST_F(InfiniteScrollViewTest, SnapNotificationsReachTheWrapperHandlers) {
    InfiniteScrollView* list = Filled(100);
    view->snapEnabled = true;
    view->snapPoint = 0.0f;
    std::vector<int> changed, finished;
    list->SnapTargetChangedEventHandler = [&](engine::RecyclingListView& v, engine::RecyclingRow* row) {
        EXPECT_EQ(&v, view);
        // A call without a row is noted as -1, which no item index can equal.
        changed.push_back(row ? row->Index() : -1);
    };
    list->SnapTargetFinishedEventHandler = [&](engine::RecyclingListView& v, engine::RecyclingRow* row) {
        EXPECT_EQ(&v, view);
        finished.push_back(row ? row->Index() : -1);
    };
    list->MoveToIndex(20);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), list->CurIndex());

    // A finger drags the list and lets go; the list settles with an item on the snap point.
    engine::Vec2 c;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(list->Object(), &c));
    input.InjectDown(0, c);
    Frames();
    input.InjectMove(0, c - engine::Vec2(0, 20));
    Frames();
    input.InjectMove(0, c - engine::Vec2(0, 350));
    Frames(20);  // held still before letting go
    input.InjectUp(0, c - engine::Vec2(0, 350));
    RunFor(10.0);
    // The list is not cleared after MoveToIndex(20), so a single entry also means that the jump
    // itself reported no finished snap.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], list->CurIndex());
    // The snapped item's centre sits on the view's top edge.
    EXPECT_NEAR(view->ScrollPosition(), finished[0] * 100.0f + 50.0f, 0.01f);
}

TEST_F(InfiniteScrollViewTest, WithoutAListViewItemsAreStillKept) {
    // The false leaves the wrapper without a list view, so each call below has to work on the
    // items alone.
    auto* list = Make<engine::RecyclingListView, InfiniteScrollView>(false);
    list->Init();
    EXPECT_EQ(list->ListView(), nullptr);
    items = Numbers(3);
    for (const ScrollItem& item : items) list->AddItemData(item);
    list->RemoveItemData(items[1]);
    list->MoveToIndex(1);
    EXPECT_EQ(list->ItemData(), (std::vector<ScrollItem>{items[0], items[2]}));
    // Two items are held, yet MaxIndex is 0: without a view it does not follow the item count.
    EXPECT_EQ(list->MaxIndex(), 0);
}

}  // namespace
