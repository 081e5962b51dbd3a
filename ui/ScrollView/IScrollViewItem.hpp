#pragma once
// What a scroll-view row component implements: a one-time set-up and a fill from one item.
#include <memory>

namespace Tarvel::UI::ScrollView {

// An item of a scroll view; items compare by identity.
using ScrollItem = std::shared_ptr<void>;

class IScrollViewItem {
public:
    virtual ~IScrollViewItem() = default;
    virtual void Init() = 0;
    virtual void SetData(const ScrollItem& item) = 0;
};

}  // namespace Tarvel::UI::ScrollView
