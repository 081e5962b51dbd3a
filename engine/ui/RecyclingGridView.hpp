#pragma once
// A recycling view that lays its items out in a grid (see GridLayout), scrolling downwards.
#include "engine/ui/RecyclingListView.hpp"

namespace engine {

class RecyclingGridView : public RecyclingListView {
public:
    void InitGridView(int itemCount, const GridLayout& layout, RowProvider provider);
    const GridLayout& Layout() const { return layout_; }

private:
    GridLayout layout_;
};

}  // namespace engine
