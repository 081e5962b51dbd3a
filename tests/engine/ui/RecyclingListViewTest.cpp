/*
 * Exercises a list view that makes rows for what is in view and pools them when they leave. The
 * fixture registers a template for rows 100 units high and supplies a provider, which the view
 * calls with an index; the provider asks the view for a row, fills it from the items and returns
 * it, or returns null where there is none. Counters of initialisations and fills show how much
 * work the view asked for. The tests move the list by code, finger and wheel, and check positions,
 * the nearest item, snapping and grid placement.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/Text.hpp"

namespace {

using engine::RecyclingListView;
using engine::RecyclingRow;
using engine::Vec2;

// The screen is 1080x1920 at scale 1: reference units are pixels.
class RecyclingListViewTest : public uitest::UiFixture {
protected:
    // The type parameter lets the grid test share this setup. At the default size the view shows
    // exactly ten rows and covers x 140..940 and y 460..1460 on screen.
    template <class View = RecyclingListView>
    View* MakeView(Vec2 size = {800, 1000}) {
        auto* canvas = MakeCanvas("Canvas");
        auto* o = MakeBox("List", canvas, {540, 960}, size);
        auto* v = o->AddComponent<View>();
        v->RegisterTemplate("", {"Row", [](engine::SceneObject& row) {
                                     // The scroll positions expected below rest on this height:
                                     // the row at an index starts at index * 100.
                                     row.GetComponent<engine::RectTransform>()->sizeDelta.y = 100;
                                     row.AddComponent<engine::Text>();
                                 }});
        return v;
    }
    // The wrappers' provider: no row below 0 or past the items; a row initialised once, then filled.
    RecyclingListView::RowProvider Provider() {
        return [this](RecyclingListView& view, int index) -> RecyclingRow* {
            // Tested before a row is requested, so an index without an item takes nothing from the
            // pool.
            if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
            RecyclingRow* row = view.NewRowFromTemplate("");
            // The flag stays with the row object through the pool. A reused row skips this part
            // but still gets its new text below.
            if (!row->initHandlerCalled) {
                row->initHandlerCalled = true;
                ++inits;
            }
            row->Object().GetComponent<engine::Text>()->SetText(items[static_cast<size_t>(index)]);
            ++fills;
            return row;
        };
    }
    void Fill(int n) {
        items.clear();
        for (int i = 0; i < n; ++i) items.push_back("Row " + std::to_string(i));
    }
    float RowTop(RecyclingListView* v, int index) {
        RecyclingRow* r = v->RowAt(index);
        // A row that is not shown has no position and gives -1.
        return r ? r->Object().GetComponent<engine::RectTransform>()->ScreenRect()->y : -1;
    }
    std::vector<int> ShownIndices(RecyclingListView* v) {
        std::vector<int> out;
        for (RecyclingRow* r : v->ShownRows()) out.push_back(r->Index());
        return out;
    }
    std::vector<std::string> items;
    int inits = 0, fills = 0;
};

TEST_F(RecyclingListViewTest, OnlyRowsInViewExistAndAreReusedWhileScrolling) {
    Fill(1000);
    auto* v = MakeView();
    v->InitListView(1000, Provider());
    EXPECT_EQ(ShownIndices(v), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const float viewTop = v->Object().GetComponent<engine::RectTransform>()->ScreenRect()->y;
    EXPECT_FLOAT_EQ(RowTop(v, 3), viewTop + 300);

    std::set<engine::SceneObject*> objects;
    // A step of 37 is less than a row, so no index is jumped over. The last stop is 98975, where
    // the view reaches 99975 and row 999, which starts at 99900, already shows.
    for (float s = 0; s <= v->MaxScroll(); s += 37) {
        v->SetScrollPosition(s);
        for (RecyclingRow* r : v->ShownRows()) {
            objects.insert(&r->Object());
            EXPECT_EQ(r->Object().GetComponent<engine::Text>()->GetText(),
                      items[static_cast<size_t>(r->Index())]);
        }
        // At scroll 37 the view covers 37..1037 and touches rows 0 to 10, one more than when it
        // lines up with the rows.
        ASSERT_LE(v->ShownRows().size(), 11u);
    }
    EXPECT_LE(v->RowsMade(), 12);
    // Equal counts mean that no row was made without also being shown.
    EXPECT_EQ(static_cast<int>(objects.size()), v->RowsMade());
    EXPECT_EQ(inits, v->RowsMade());  // each row object initialised exactly once
    EXPECT_EQ(fills, 1000);           // scrolling one way fills each index once, as it comes into view
    EXPECT_FLOAT_EQ(v->MaxScroll(), 1000 * 100 - 1000);
    v->SetScrollPosition(v->MaxScroll());
    EXPECT_EQ(ShownIndices(v).back(), 999);
    EXPECT_FLOAT_EQ(RowTop(v, 999), viewTop + 900);
}

TEST_F(RecyclingListViewTest, NoRowWhereTheProviderHasNone) {
    Fill(3);
    auto* v = MakeView();
    v->InitListView(20, Provider());  // more than there are items
    EXPECT_EQ(ShownIndices(v), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(v->RowAt(5), nullptr);

    // No fixed count: the list ends where the provider returns null.
    v->SetItemCount(-1, true);
    EXPECT_EQ(ShownIndices(v), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(v->TotalCount(), -1);
    // Three rows take 300 units of a 1000-unit view, so there is nowhere to scroll.
    EXPECT_FLOAT_EQ(v->MaxScroll(), 0);

    items.clear();
    v->SetItemCount(0, false);
    EXPECT_TRUE(v->ShownRows().empty());
    EXPECT_EQ(v->NearestIndex(), -1);
    EXPECT_EQ(v->RowsMade(), 3);  // pooled, not destroyed
}

TEST_F(RecyclingListViewTest, SetItemCountKeepsOrResetsTheScrollPosition) {
    Fill(100);
    auto* v = MakeView();
    v->InitListView(100, Provider());
    v->SetScrollPosition(2500);
    v->SetItemCount(100, false);
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 2500);
    v->SetItemCount(30, false);  // kept, but clamped into the shorter list
    // Thirty rows are 3000 units long; less the view's 1000, the furthest position is 2000.
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 2000);
    v->SetItemCount(100, true);
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 0);
    EXPECT_EQ(v->TotalCount(), 100);
}

TEST_F(RecyclingListViewTest, MoveToAndTheNearestIndex) {
    Fill(1000);
    auto* v = MakeView();
    v->snapPoint = 0.45f;  // 450 units down the view: row 4's centre at the top
    std::vector<int> nearestSeen;
    // Set before the list is initialised, because the first report, index 4, is expected from that
    // call.
    v->SetOnSnapNearestChanged(
        [&](RecyclingListView& view, RecyclingRow*) { nearestSeen.push_back(view.NearestIndex()); });
    v->InitListView(1000, Provider());
    EXPECT_EQ(v->NearestIndex(), 4);
    const float viewTop = v->Object().GetComponent<engine::RectTransform>()->ScreenRect()->y;

    struct Case {
        int index;
        float offset;
        float scroll;
        int nearest;
    };
    // The nearest row is the one whose centre is closest to scroll + 450. At 49970 that is 50420,
    // which is 30 from row 504's centre and 70 from row 503's. Index 1000 becomes 999, whose top
    // at 99900 is past the limit of 99000; there the snap point is 99450, the centre of row 994.
    const Case cases[] = {
        {500, 0, 50000, 504}, {500, 30, 49970, 504},
        {0, 0, 0, 4},         {1000, 0, 99000, 994},  // past the end: the last item, clamped
        {-5, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        v->MoveTo(c.index, c.offset);
        EXPECT_FLOAT_EQ(v->ScrollPosition(), c.scroll);
        EXPECT_EQ(v->NearestIndex(), c.nearest);
    }
    v->MoveTo(500, 30);
    EXPECT_FLOAT_EQ(RowTop(v, 500), viewTop + 30);
    EXPECT_EQ(nearestSeen.front(), 4);
    EXPECT_EQ(nearestSeen.back(), 504);
}

TEST_F(RecyclingListViewTest, DragScrollsWithInertiaAndTheWheelSteps) {
    Fill(1000);
    auto* v = MakeView();
    v->InitListView(1000, Provider());
    Frames();
    Vec2 c;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(v->Object(), &c));

    input.InjectDown(0, c);
    Frames();
    for (int i = 1; i <= 6; ++i) {
        // Measured from the press point, so the finger travels 40 px a frame and 240 in total, and
        // the whole distance has to reach the scroll position.
        input.InjectMove(0, c - Vec2(0, 40.0f * i));  // finger up: the list moves up
        Frames();
    }
    EXPECT_NEAR(v->ScrollPosition(), 240, 0.01f);
    input.InjectUp(0, c - Vec2(0, 240));
    Frames();
    const float released = v->ScrollPosition();
    // At 60 frames a second, 40 units a frame is 2400 a second, so the bound leaves room for some
    // slowing.
    EXPECT_GT(v->Velocity(), 1000);  // 40 units a frame
    Frames(30);
    EXPECT_GT(v->ScrollPosition(), released + 100);
    Frames(600);
    // The velocity has to reach exactly zero; with a small remainder the list could still creep
    // during the next ten frames.
    EXPECT_EQ(v->Velocity(), 0);
    const float rest = v->ScrollPosition();
    Frames(10);
    EXPECT_EQ(v->ScrollPosition(), rest);

    ui.HandleScroll(c, {0, -2});  // two steps towards the end
    EXPECT_FLOAT_EQ(v->ScrollPosition(), rest + 2 * v->wheelStep);
    v->SetScrollPosition(0);
    ui.HandleScroll(c, {0, 3});  // past the top stays at the top
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 0);
}

TEST_F(RecyclingListViewTest, TheMouseWheelScrollsOnlyTheListUnderTheMouse) {
    Fill(1000);
    auto* v = MakeView();
    v->InitListView(1000, Provider());
    Frames();
    Vec2 c;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(v->Object(), &c));

    // Goes through Input and a frame, unlike the direct HandleScroll calls of the drag test, so
    // finding the list under the mouse is tested too.
    input.InjectWheel(c, {0, -3});
    Frames();
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 3 * v->wheelStep);
    input.InjectWheel({20, 20}, {0, -3});  // outside the list
    Frames();
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 3 * v->wheelStep);
    input.InjectWheel(c, {0, 1});
    Frames();
    EXPECT_FLOAT_EQ(v->ScrollPosition(), 2 * v->wheelStep);
}

TEST_F(RecyclingListViewTest, SnapsTheNearestItemToTheSnapPointAfterADrag) {
    Fill(1000);
    auto* v = MakeView();
    v->snapEnabled = true;
    v->snapPoint = 0.0f;  // the view's top edge
    int finished = 0;
    RecyclingRow* snapped = nullptr;
    v->SetOnSnapFinished([&](RecyclingListView&, RecyclingRow* row) {
        ++finished;
        snapped = row;
    });
    v->InitListView(1000, Provider());
    Frames();
    Vec2 c;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(v->Object(), &c));
    input.InjectDown(0, c);
    Frames();
    // A short move begins the drag, then one jump brings the finger to 1234 px from the press,
    // where it rests for 20 frames before the release.
    input.InjectMove(0, c - Vec2(0, 20));
    Frames();
    input.InjectMove(0, c - Vec2(0, 1234));
    Frames(20);
    input.InjectUp(0, c - Vec2(0, 1234));
    Frames(600);
    // Reported once, although the list sits at its goal for many of the 600 frames.
    EXPECT_EQ(finished, 1);
    ASSERT_NE(snapped, nullptr);
    // The snapped row's centre sits on the snap point (the view's top edge).
    const float centreOffset = 50;
    // Tied to whichever row was reported. A list left at 1234 would go to row 12, whose centre at
    // 1250 is 16 away, rather than to row 11 at 1150.
    EXPECT_NEAR(v->ScrollPosition() + 0, snapped->Index() * 100 + centreOffset, 0.01f);
}

TEST_F(RecyclingListViewTest, GridPlacesCellsInLines) {
    Fill(10);
    auto* v = MakeView<engine::RecyclingGridView>({800, 1000});
    engine::GridLayout g;
    g.countPerLine = 3;
    g.itemSize = 200;
    // As the positions below show, padding1 is the space above the first line and padding2 the
    // space left of the first column.
    g.padding1 = 10;
    g.padding2 = 20;
    g.gapX = 5;
    g.gapY = 7;
    v->InitGridView(10, g, Provider());
    EXPECT_EQ(ShownIndices(v), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const auto view = *v->Object().GetComponent<engine::RectTransform>()->ScreenRect();
    struct Case {
        int index;
        float x, y;
    };
    for (const Case& c : {Case{0, 20, 10}, Case{4, 20 + 205, 10 + 207}, Case{9, 20, 10 + 3 * 207}}) {
        SCOPED_TRACE(c.index);
        const auto r = *v->RowAt(c.index)->Object().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(r.x - view.x, c.x);
        EXPECT_FLOAT_EQ(r.y - view.y, c.y);
        EXPECT_FLOAT_EQ(r.w, 200);
        // The template made the row 100 high, so the grid's item size has to override it.
        EXPECT_FLOAT_EQ(r.h, 200);
    }
    // The view's middle (500 down) is nearest line 2's centre (10 + 2 * 207 + 100): its first cell.
    EXPECT_EQ(v->NearestIndex(), 6);
}

}  // namespace
