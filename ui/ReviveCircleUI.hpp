#pragma once
// Panel "ReviveCircle": offers the rewarded video while a countdown of count + 1 seconds runs,
// then hands over to "Result".
#include <cstdint>

#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tarvel {

class RewardAds;

class ReviveCircleUI : public UIBase {
public:
    ReviveCircleUI();

    engine::Ref<RewardAds> rewardAds;
    engine::Ref<engine::Text> _countText;
    engine::Ref<engine::Button> _reviveBtn;

    void Init() override;
    void AfterShow() override;
    engine::Task CoCount();

    int Count() const { return count; }

private:
    void OnRevive();

    std::int32_t count;
};

}  // namespace Tarvel
