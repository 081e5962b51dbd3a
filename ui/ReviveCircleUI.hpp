#pragma once
// Panel "ReviveCircle": offers the rewarded video while a countdown of count + 1 seconds runs,
// then hands over to "Result". Declining, or a video that ends without its reward or cannot be
// shown, hands over at once: the offer never outlives its answer.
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
    engine::Ref<engine::Button> _declineBtn;

    void Init() override;
    void AfterShow() override;
    engine::Task CoCount();

    int Count() const { return count; }

private:
    void OnRevive();
    // Hides the offer and shows "Result", as the countdown does when it runs out.
    void ToResult();

    std::int32_t count;
    // The video asked for by the button is on screen and has not granted its reward yet.
    bool _awaitingVideo = false;
};

}  // namespace Tarvel
