#pragma once
// A scroll wrapper on a recycling view of 800x1000 reference units, rows of 100 from a template
// registered under "", and items that are numbered ints.
#include <map>
#include <memory>
#include <vector>

#include "../PanelFixture.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "ui/ScrollView/IScrollViewItem.hpp"

namespace scrolltest {

using Tarvel::UI::ScrollView::ScrollItem;

// A row that counts its one-time set-ups and remembers the item it was filled with.
class CountingRow : public engine::Component, public Tarvel::UI::ScrollView::IScrollViewItem {
public:
    void Init() override { ++inits; }
    void SetData(const ScrollItem& item) override {
        ++fills;
        shown = item;
    }
    int inits = 0, fills = 0;
    ScrollItem shown;
};

class ScrollFixture : public paneltest::PanelFixture {
protected:
    template <class View, class Wrapper>
    Wrapper* Make(bool withView = true) {
        engine::SceneObject* o = MakeBox("List", MakeCanvas("Canvas"), {540, 960}, {800, 1000});
        if (withView) {
            auto* view = o->AddComponent<View>();
            view->itemHeight = 100;
            view->RegisterTemplate("", {"Row", [](engine::SceneObject& row) {
                                            row.GetComponent<engine::RectTransform>()->sizeDelta.y = 100;
                                            row.AddComponent<CountingRow>();
                                        }});
        }
        return o->AddComponent<Wrapper>();
    }
    static std::vector<ScrollItem> Numbers(int n) {
        std::vector<ScrollItem> out;
        for (int i = 0; i < n; ++i) out.push_back(std::make_shared<int>(i));
        return out;
    }
    static int NumberOf(const ScrollItem& item) { return item ? *static_cast<int*>(item.get()) : -1; }
    static CountingRow* Row(engine::RecyclingRow* r) {
        return r ? r->Object().GetComponent<CountingRow>() : nullptr;
    }

    // Scrolls through the whole list; every shown row must carry its own index's item.
    // Returns the distinct row objects seen.
    int ScrollThrough(engine::RecyclingListView& view, const std::vector<ScrollItem>& items) {
        std::map<CountingRow*, int> seen;
        for (float s = 0; s <= view.MaxScroll() + 1; s += 73) {
            view.SetScrollPosition(s);
            for (engine::RecyclingRow* r : view.ShownRows()) {
                CountingRow* row = Row(r);
                EXPECT_NE(row, nullptr);
                if (!row) continue;
                EXPECT_EQ(row->shown, items[static_cast<size_t>(r->Index())]) << "row " << r->Index();
                EXPECT_EQ(row->inits, 1) << "set up once, however often reused";
                seen[row] = row->fills;
            }
        }
        return static_cast<int>(seen.size());
    }
};

}  // namespace scrolltest
