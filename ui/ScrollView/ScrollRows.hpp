#pragma once
// The row provider both scroll wrappers share: a row for each non-null item in range.
#include <vector>

#include "ui/ScrollView/IScrollViewItem.hpp"

namespace engine {
class RecyclingListView;
class RecyclingRow;
}  // namespace engine

namespace Tarvel::UI::ScrollView {

class ScrollRows {
public:
    static engine::RecyclingRow* RowFor(engine::RecyclingListView& view, int index,
                                        const std::vector<ScrollItem>& items);
};

}  // namespace Tarvel::UI::ScrollView
