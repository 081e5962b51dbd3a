/*
 * Checks a grid wrapper that keeps a list of items and supplies cells for them to a recycling
 * view. MakeGrid builds and initialises the pair and Filled adds numbered items, while view points
 * at the grid made last. The tests then compare the wrapper's item list with the view's count,
 * scroll position and cells, including the case where there is no view at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScrollFixture.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "ui/ScrollView/InfiniteGridScrollView.hpp"

namespace {

using scrolltest::ScrollItem;
using Tarvel::UI::ScrollView::InfiniteGridScrollView;

class InfiniteGridScrollViewTest : public scrolltest::ScrollFixture {
protected:
    InfiniteGridScrollView* MakeGrid(int itemsize = 200, int columns = 4) {
        auto* grid = Make<engine::RecyclingGridView, InfiniteGridScrollView>();
        grid->Init(itemsize, columns);
        view = grid->GridView();
        EXPECT_NE(view, nullptr);
        return grid;
    }
    // items shares its pointers with the grid, so tests can name an entry by identity when they
    // remove or compare it.
    InfiniteGridScrollView* Filled(int n) {
        InfiniteGridScrollView* grid = MakeGrid();
        items = Numbers(n);
        for (const ScrollItem& item : items) grid->AddItemData(item);
        return grid;
    }
    engine::RecyclingGridView* view = nullptr;
    std::vector<ScrollItem> items;
};

// Init announces 10 entries before any item exists. OnGetItemByIndex returns null for an index
// without an item, so the view still shows no cells.
TEST_F(InfiniteGridScrollViewTest, InitLaysOutTheGridWithTenPlaceholders) {
    InfiniteGridScrollView* grid = MakeGrid(120, 3);
    const engine::GridLayout& p = grid->param;
    EXPECT_EQ(p.countPerLine, 3);
    EXPECT_FLOAT_EQ(p.itemSize, 120.0f);
    EXPECT_FLOAT_EQ(p.padding1, 10.0f);
    EXPECT_FLOAT_EQ(p.padding2, 10.0f);
    EXPECT_EQ(view->Layout().countPerLine, 3);
    EXPECT_FLOAT_EQ(view->Layout().itemSize, 120.0f);
    EXPECT_EQ(view->TotalCount(), 10);
    EXPECT_TRUE(view->ShownRows().empty()) << "no items, no cells";
    EXPECT_EQ(grid->OnGetItemByIndex(*view, 0), nullptr);
}

TEST_F(InfiniteGridScrollViewTest, AThousandItemsRecycleTheirCells) {
    Filled(1000);
    ASSERT_EQ(view->TotalCount(), 1000);
    // 1000 units of view over 200-unit lines of 4: at most 6 lines of cells at a time.
    const int distinct = ScrollThrough(*view, items);
    // Five 200-unit lines fill the 1000 units, and a scroll position between two lines brings part
    // of a sixth into view: 6 lines of 4 cells make 24.
    EXPECT_LE(distinct, 24);
    EXPECT_EQ(view->RowsMade(), distinct);
}

TEST_F(InfiniteGridScrollViewTest, ChangesToTheItemsKeepOrResetTheScrollPosition) {
    struct Case {
        const char* what;
        int op;  // 0 add, 1 remove an item in the list, 2 remove one not in it
        size_t itemsAfter;
    };
    for (const Case& c : {Case{"add", 0, 1001}, Case{"remove an item in the list", 1, 999},
                          Case{"remove an item not in the list", 2, 1000}}) {
        SCOPED_TRACE(c.what);
        InfiniteGridScrollView* grid = Filled(1000);
        // A thousand items in lines of 4 take 250 lines, and 999 still take 250, so 3000 stays
        // well inside the scroll range and a changed position would not be mere clamping.
        view->SetScrollPosition(3000);
        if (c.op == 0) grid->AddItemData(std::make_shared<int>(1000));
        if (c.op == 1) grid->RemoveItemData(items[500]);
        // A new pointer to an equal number is not the stored item: removal goes by identity, so
        // the count stays at 1000.
        if (c.op == 2) grid->RemoveItemData(std::make_shared<int>(500));
        EXPECT_EQ(grid->ItemData().size(), c.itemsAfter);
        EXPECT_EQ(view->TotalCount(), static_cast<int>(c.itemsAfter));
        EXPECT_FLOAT_EQ(view->ScrollPosition(), 3000.0f) << "the grid keeps its place";
        rt.Destroy(&grid->Object());
        Frames();
    }
    InfiniteGridScrollView* grid = Filled(1000);
    grid->ClearItemData();
    EXPECT_TRUE(grid->ItemData().empty());
    EXPECT_EQ(view->TotalCount(), 0);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0.0f);
    EXPECT_TRUE(view->ShownRows().empty());
}

// Without the view component Init leaves param at its defaults, yet adding and removing still work
// on the wrapper's own list.
TEST_F(InfiniteGridScrollViewTest, WithoutAGridViewInitStopsQuietly) {
    auto* grid = Make<engine::RecyclingGridView, InfiniteGridScrollView>(false);
    grid->Init(120, 3);
    EXPECT_EQ(grid->GridView(), nullptr);
    EXPECT_EQ(grid->param.countPerLine, engine::GridLayout{}.countPerLine) << "the layout is left alone";
    items = Numbers(2);
    for (const ScrollItem& item : items) grid->AddItemData(item);
    grid->RemoveItemData(items[0]);
    EXPECT_EQ(grid->ItemData(), (std::vector<ScrollItem>{items[1]}));
}

}  // namespace
