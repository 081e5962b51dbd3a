/*
 * Shows a long list or grid with little more than the row objects in view. scroll_ is the distance
 * in reference units from the top of the content to the top of the view; drags, wheel steps,
 * glides, snaps and MoveTo change it and end in Refresh. Refresh works out which indices are in
 * view, releases the rest to per-template pools, asks the provider for the missing ones and places
 * the rows. Register templates before InitListView, since that can call the provider at once.
 */
#include "engine/ui/RecyclingListView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameTime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {
constexpr float kDefaultItemHeight = 100.0f;
constexpr float kStopSpeed = 1.0f;  // reference units per second
}  // namespace

void RecyclingListView::RegisterTemplate(const std::string& name, Template tpl) {
    templates_[name] = std::move(tpl);
}

void RecyclingListView::InitListView(int itemCount, RowProvider provider) {
    provider_ = std::move(provider);
    SetItemCount(itemCount, true);
}

RecyclingRow* RecyclingListView::NewRowFromTemplate(const std::string& name) {
    auto& pool = pools_[name];
    // Pooled references may have outlived their objects, so dead ones are dropped until a live row
    // turns up.
    while (!pool.empty()) {
        Ref<RecyclingRow> r = pool.back();
        pool.pop_back();
        if (RecyclingRow* row = r.Get()) {
            row->Object().SetActive(true);
            handedOut_.emplace_back(row);
            return row;
        }
    }
    auto it = templates_.find(name);
    if (it == templates_.end()) return nullptr;
    Objects::BeginConstruction();
    SceneObject* obj =
        Objects::Create(it->second.name.empty() ? "Row" : it->second.name, Object().GetScene());
    obj->GetTransform().SetParent(&GetTransform(), false);
    obj->AddComponent<RectTransform>();
    auto* row = obj->AddComponent<RecyclingRow>();
    row->template_ = name;
    if (it->second.build) it->second.build(*obj);
    Objects::EndConstruction();
    ++rowsMade_;
    // With no itemHeight set, the first row built fixes it for the whole list: a template built 80
    // high makes each row 80.
    if (itemHeight <= 0.0f && !isGrid_) {
        const float h = obj->GetComponent<RectTransform>()->sizeDelta.y;
        itemHeight = h > 0 ? h : kDefaultItemHeight;
    }
    handedOut_.emplace_back(row);
    return row;
}

float RecyclingListView::Stride() const {
    if (isGrid_) return grid_.itemSize + grid_.gapY;
    return (itemHeight > 0 ? itemHeight : kDefaultItemHeight) + itemGap;
}

// -1 means the length is unknown: no count was given and the provider has not yet returned null to
// mark the end.
int RecyclingListView::EffectiveCount() const {
    if (count_ >= 0) return count_;
    return knownEnd_ >= 0 ? knownEnd_ : -1;
}

float RecyclingListView::ViewHeight() const {
    auto g = RectTransform::Resolve(Object());
    return g ? g->local.h : 0.0f;
}

float RecyclingListView::ContentHeight() const {
    const int n = EffectiveCount();
    if (n < 0) return INFINITY;
    // Rounds up, then the gap after the last line is dropped: 10 items at 4 per line make 3 lines,
    // and stride 110 with gap 10 gives a body of 320.
    const int lines = (n + PerLine() - 1) / PerLine();
    const float gap = isGrid_ ? grid_.gapY : itemGap;
    const float body = lines > 0 ? lines * Stride() - gap : 0.0f;
    return LeadPadding() + body + (isGrid_ ? 0.0f : paddingBottom);
}

float RecyclingListView::MaxScroll() const {
    return std::max(0.0f, ContentHeight() - ViewHeight());
}

void RecyclingListView::ClampScroll() {
    const float max = MaxScroll();
    if (scroll_ < 0) {
        scroll_ = 0;
        velocity_ = 0;
    } else if (scroll_ > max) {
        scroll_ = max;
        velocity_ = 0;
    }
}

void RecyclingListView::SetScrollPosition(float s) {
    // NaN would pass both comparisons in ClampScroll and reach the casts to int in Refresh.
    if (std::isnan(s)) return;
    scroll_ = s;
    velocity_ = 0;
    snapping_ = false;
    ClampScroll();
    Refresh();
}

void RecyclingListView::SetItemCount(int count, bool resetPosition) {
    count_ = count < 0 ? -1 : count;
    // An end found earlier belongs to the old data, so the provider is asked afresh.
    knownEnd_ = -1;
    if (resetPosition) {
        scroll_ = 0;
        velocity_ = 0;
        snapping_ = false;
    }
    RefreshAllShownItems();
}

void RecyclingListView::RefreshAllShownItems() {
    std::vector<int> indices;
    for (auto& [i, r] : shown_) indices.push_back(i);
    // Release erases from shown_, so the loop runs over copied indices.
    for (int i : indices) Release(i);
    Refresh();
}

void RecyclingListView::Release(int index) {
    auto it = shown_.find(index);
    if (it == shown_.end()) return;
    if (RecyclingRow* row = it->second.Get()) {
        row->index_ = -1;
        row->Object().SetActive(false);
        pools_[row->template_].emplace_back(row);
    }
    shown_.erase(it);
}

void RecyclingListView::Place(RecyclingRow& row, int index) {
    auto* rt = row.Object().GetComponent<RectTransform>();
    if (!rt) return;
    const int line = index / PerLine();
    // Distance down from the top of the view; negated below because y runs up.
    const float top = LeadPadding() + static_cast<float>(line) * Stride() - scroll_;
    if (isGrid_) {
        const int col = index % PerLine();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {grid_.itemSize, grid_.itemSize};
        rt->anchoredPosition = {grid_.padding2 + static_cast<float>(col) * (grid_.itemSize + grid_.gapX),
                                -top};
    } else {
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // A width of 0 beyond the stretched anchors means the full width of the view.
        rt->sizeDelta = {0, itemHeight > 0 ? itemHeight : kDefaultItemHeight};
        rt->anchoredPosition = {0, -top};
    }
}

void RecyclingListView::Refresh() {
    ClampScroll();
    const int perLine = PerLine();
    const float stride = Stride();
    const float view = ViewHeight();
    const int firstLine = std::max(0, static_cast<int>(std::floor((scroll_ - LeadPadding()) / stride)));
    // A line starting exactly at the bottom edge shows nothing.
    const int lastLine = static_cast<int>(std::ceil((scroll_ + view - LeadPadding()) / stride)) - 1;
    int lo = firstLine * perLine;
    int hi = (lastLine + 1) * perLine - 1;
    const int n = EffectiveCount();
    if (n >= 0) hi = std::min(hi, n - 1);
    // A view without height shows nothing: the empty range releases the shown rows and skips the
    // provider.
    if (view <= 0) hi = lo - 1;
    std::vector<int> leaving;
    for (auto& [i, r] : shown_) {
        if (i < lo || i > hi || !r) leaving.push_back(i);
    }
    // Rows leave before new ones are requested, so the provider can get these same objects back
    // from the pool.
    for (int i : leaving) Release(i);
    for (int i = lo; i <= hi && provider_; ++i) {
        if (shown_.count(i)) continue;
        handedOut_.clear();
        RecyclingRow* row = provider_(*this, i);
        // A row handed out but not returned goes straight back to its pool.
        for (auto& ref : handedOut_) {
            RecyclingRow* r = ref.Get();
            if (r && r != row) {
                r->index_ = -1;
                r->Object().SetActive(false);
                pools_[r->template_].emplace_back(r);
            }
        }
        handedOut_.clear();
        if (!row) {
            // Null ends an open-ended list at i; in a list with a count it leaves a blank slot
            // that is asked for again on the next Refresh.
            if (count_ < 0) {
                knownEnd_ = i;
                break;
            }
            continue;
        }
        row->index_ = i;
        shown_[i] = row;
    }
    for (auto& [i, r] : shown_) {
        if (RecyclingRow* row = r.Get()) Place(*row, i);
    }
    CheckNearest();
}

int RecyclingListView::NearestIndex() const {
    const int n = EffectiveCount();
    if (n == 0) return -1;
    const float h = isGrid_ ? grid_.itemSize : (itemHeight > 0 ? itemHeight : kDefaultItemHeight);
    const float point = scroll_ + snapPoint * ViewHeight();
    int line = static_cast<int>(std::lround((point - LeadPadding() - h * 0.5f) / Stride()));
    const int lines = n < 0 ? INT32_MAX : (n + PerLine() - 1) / PerLine();
    line = std::clamp(line, 0, std::max(0, lines - 1));
    return line * PerLine();
}

void RecyclingListView::CheckNearest() {
    const int nearest = NearestIndex();
    if (nearest == lastNearest_) return;
    // Stored before the callback, so a Refresh made inside it does not report the same index
    // again.
    lastNearest_ = nearest;
    if (onNearestChanged_) onNearestChanged_(*this, RowAt(nearest));
}

void RecyclingListView::MoveTo(int index, float offset) {
    const int n = EffectiveCount();
    if (n == 0) return;
    if (n > 0) index = std::min(index, n - 1);
    index = std::max(0, index);
    const int line = index / PerLine();
    SetScrollPosition(LeadPadding() + static_cast<float>(line) * Stride() - offset);
}

std::vector<RecyclingRow*> RecyclingListView::ShownRows() const {
    std::vector<RecyclingRow*> out;
    for (auto& [i, r] : shown_) {
        if (r) out.push_back(r.Get());
    }
    return out;
}

RecyclingRow* RecyclingListView::RowAt(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.Get();
}

void RecyclingListView::Update() {
    const float dt = Time::Delta();
    if (dragging_) {
        if (dt > 0) {
            const float instant = dragMove_ / dt;
            // Smooths the finger's speed: at dt = 0.016 the velocity moves 16% of the way to the
            // latest reading, and from dt = 0.1 up it takes it whole.
            velocity_ += (instant - velocity_) * std::min(1.0f, dt * 10.0f);
        }
        dragMove_ = 0;
    } else if (snapping_) {
        const double t = (Time::Now() - snapStart_) / std::max(1e-3f, snapSeconds);
        if (t + 1e-6 >= 1.0) {
            scroll_ = snapTo_;
            snapping_ = false;
            Refresh();
            if (onSnapFinished_) onSnapFinished_(*this, RowAt(NearestIndex()));
            return;
        }
        const float e = 1.0f - (1.0f - static_cast<float>(t)) * (1.0f - static_cast<float>(t));
        scroll_ = snapFrom_ + (snapTo_ - snapFrom_) * e;
    } else if (velocity_ != 0.0f) {
        scroll_ += velocity_ * dt;
        // Raising the rate to the power dt ties the slow-down to time rather than to the number of
        // frames.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_) < kStopSpeed) velocity_ = 0;
        ClampScroll();
        if (velocity_ == 0.0f && snapEnabled) {
            const int nearest = NearestIndex();
            if (nearest >= 0) {
                const float h = isGrid_ ? grid_.itemSize : (itemHeight > 0 ? itemHeight : kDefaultItemHeight);
                const float target = LeadPadding() + static_cast<float>(nearest / PerLine()) * Stride() +
                                     h * 0.5f - snapPoint * ViewHeight();
                snapFrom_ = scroll_;
                snapTo_ = std::clamp(target, 0.0f, MaxScroll());
                snapStart_ = Time::Now();
                snapping_ = true;
            }
        }
    }
    Refresh();
}

void RecyclingListView::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    snapping_ = false;
    velocity_ = 0;
    dragMove_ = 0;
}

void RecyclingListView::OnDrag(const PointerEventData& e) {
    auto g = RectTransform::Resolve(Object());
    // Screen pixels per unit of this object's own space: at k = 2, a finger moving 30 pixels down
    // scrolls back 15 units.
    const float k = Canvas::ScaleFactor() * (g ? g->scale.y : 1.0f);
    if (k <= 0) return;
    const float move = e.deltaTopLeftPx.y / k;  // finger down: back towards the top
    scroll_ -= move;
    dragMove_ -= move;
    ClampScroll();
    Refresh();
}

void RecyclingListView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    // A snap starts only in Update's glide branch, which a velocity of exactly 0 would skip.
    if (velocity_ == 0.0f && snapEnabled) velocity_ = kStopSpeed * 1.01f;  // settles, then snaps
}

void RecyclingListView::OnScroll(const PointerEventData& e) {
    // Going through SetScrollPosition means a wheel step also ends a glide or a snap.
    SetScrollPosition(scroll_ - e.scrollDelta.y * wheelStep);
}

void RecyclingGridView::InitGridView(int itemCount, const GridLayout& layout, RowProvider provider) {
    layout_ = layout;
    // The grid must be set first, because InitListView refreshes at once and lays rows out by it.
    SetGrid(layout);
    InitListView(itemCount, std::move(provider));
}

}  // namespace engine
