#pragma once
// A leaderboard list row; it shows what its template holds.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "ui/ScrollView/IScrollViewItem.hpp"

namespace engine {
class Text;
}

namespace Tarvel {

class LeaderBoardRow : public engine::Component, public UI::ScrollView::IScrollViewItem {
public:
    engine::Ref<engine::Text> _rank;
    engine::Ref<engine::Text> _score;

    void Init() override {}
    void SetData(const UI::ScrollView::ScrollItem&) override {}
};

}  // namespace Tarvel
