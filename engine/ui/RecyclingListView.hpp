#pragma once
// A vertical scrolling list that keeps row objects only for the items in view. A row provider
// is asked for the row of an index as it comes into view; it takes a row from
// NewRowFromTemplate (a pooled one when there is one) and fills it, or returns null when no
// row exists there. Rows leaving the view go back to their template's pool, inactive.
// Rows are laid out from the top, one item height (or grid cell) apart. Scrolls by drag with
// inertia and by the mouse wheel; optionally snaps the item nearest to the snap point.
// Put a raycast target (an Image) on the view's object so drags between rows reach it.
// The grid view is the same list laid out in cells; the row component and the grid's layout are
// parts of the view, so all of them live here.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace engine {

// How a recycling grid view arranges its cells: square cells of itemSize, countPerLine of them
// across each line, lines stacked in the scroll direction (downwards). Reference units.
struct GridLayout {
    int countPerLine = 1;     // columns
    float itemSize = 100.0f;  // a cell's width and height
    float padding1 = 0.0f;    // before the first line (top)
    float padding2 = 0.0f;    // before the first column (left)
    float gapX = 0.0f;        // between columns
    float gapY = 0.0f;        // between lines
};

// Put on every row a recycling view makes. The row object is reused for other indices while
// scrolling; initHandlerCalled tells a row provider whether the row's one-time set-up has run.
class RecyclingRow : public Component {
public:
    bool initHandlerCalled = false;

    // The index it shows now, -1 while pooled.
    int Index() const { return index_; }
    const std::string& TemplateName() const { return template_; }

private:
    friend class RecyclingListView;
    int index_ = -1;
    std::string template_;
};

class RecyclingListView : public Component,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler,
                          public IScrollHandler {
public:
    using RowProvider = std::function<RecyclingRow*(RecyclingListView& view, int index)>;
    using RowCallback = std::function<void(RecyclingListView& view, RecyclingRow* row)>;

    float itemHeight = 0.0f;  // list rows; 0: the first row's RectTransform height
    float itemGap = 0.0f;     // between rows
    float paddingTop = 0.0f, paddingBottom = 0.0f;
    float decelerationRate = 0.135f;  // velocity kept after one second of inertia
    float wheelStep = 120.0f;         // reference units per wheel step
    bool snapEnabled = false;
    float snapPoint = 0.5f;  // fraction of the view's height from the top
    float snapSeconds = 0.2f;

    // A template by name; rows are built under the view with a RectTransform and a RecyclingRow already on
    // them.
    void RegisterTemplate(const std::string& name, Template tpl);
    // Starts the list: count < 0 means no fixed count (the list ends where the provider returns null).
    void InitListView(int itemCount, RowProvider provider);
    RecyclingRow* NewRowFromTemplate(const std::string& name);

    void SetItemCount(int count, bool resetPosition);
    int TotalCount() const { return count_; }
    // Asks the provider again for every row in view.
    void RefreshAllShownItems();

    // The item whose centre is nearest the snap point; -1 without items.
    int NearestIndex() const;
    // Brings item `index` to the top of the view, `offset` reference units below it (clamped
    // to the list's range; an index past the end means the last item).
    void MoveTo(int index, float offset = 0.0f);
    void SetOnSnapNearestChanged(RowCallback cb) { onNearestChanged_ = std::move(cb); }
    void SetOnSnapFinished(RowCallback cb) { onSnapFinished_ = std::move(cb); }

    // Reference units scrolled from the top, 0 to MaxScroll().
    float ScrollPosition() const { return scroll_; }
    void SetScrollPosition(float s);
    float MaxScroll() const;
    float Velocity() const { return velocity_; }

    // Rows in view, by index; the row at an index or null.
    std::vector<RecyclingRow*> ShownRows() const;
    RecyclingRow* RowAt(int index) const;
    int RowsMade() const { return rowsMade_; }

    void Update() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

protected:
    void SetGrid(const GridLayout& g) {
        grid_ = g;
        isGrid_ = true;
    }

private:
    int PerLine() const { return isGrid_ ? std::max(1, grid_.countPerLine) : 1; }
    float Stride() const;
    float LeadPadding() const { return isGrid_ ? grid_.padding1 : paddingTop; }
    int EffectiveCount() const;
    float ViewHeight() const;
    float ContentHeight() const;
    void Refresh();
    void Release(int index);
    void Place(RecyclingRow& row, int index);
    void ClampScroll();
    void CheckNearest();

    std::map<std::string, Template> templates_;
    std::map<std::string, std::vector<Ref<RecyclingRow>>> pools_;
    std::map<int, Ref<RecyclingRow>> shown_;
    std::vector<Ref<RecyclingRow>> handedOut_;
    RowProvider provider_;
    RowCallback onNearestChanged_, onSnapFinished_;
    int count_ = 0;
    int knownEnd_ = -1;  // no fixed count: the first index without a row
    float scroll_ = 0.0f;
    float velocity_ = 0.0f;
    float dragMove_ = 0.0f;
    bool dragging_ = false;
    bool snapping_ = false;
    float snapFrom_ = 0.0f, snapTo_ = 0.0f;
    double snapStart_ = 0.0;
    int lastNearest_ = -2;
    int rowsMade_ = 0;
    bool isGrid_ = false;
    GridLayout grid_;
};

// A recycling view that lays its items out in a grid (see GridLayout), scrolling downwards.
class RecyclingGridView : public RecyclingListView {
public:
    void InitGridView(int itemCount, const GridLayout& layout, RowProvider provider);
    const GridLayout& Layout() const { return layout_; }

private:
    GridLayout layout_;
};

}  // namespace engine
