/*
 * Stores the grid layout before starting the list, because InitListView lays rows out immediately.
 */
#include "engine/ui/RecyclingGridView.hpp"

namespace engine {

void RecyclingGridView::InitGridView(int itemCount, const GridLayout& layout, RowProvider provider) {
    layout_ = layout;
    SetGrid(layout);
    InitListView(itemCount, std::move(provider));
}

}  // namespace engine
