#pragma once
// Put on every row a recycling view makes. The row object is reused for other indices while
// scrolling; initHandlerCalled tells a row provider whether the row's one-time set-up has run.
#include <string>

#include "engine/core/Component.hpp"

namespace engine {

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

}  // namespace engine
