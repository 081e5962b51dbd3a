#pragma once
// The leaderboard list panel; its list is emptied at every show and every toggle change.
#include <vector>

#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Toggle;
}

namespace Tarvel {

namespace UI::ScrollView {
class InfiniteScrollView;
}

class LeaderBoardUI : public UIBase {
public:
    engine::Ref<UI::ScrollView::InfiniteScrollView> _scrollView;
    // Elements 0 and 1 are watched.
    std::vector<engine::Ref<engine::Toggle>> toggles;

    void Init() override;
    void AfterShow() override;
};

}  // namespace Tarvel
