/*
 * Runs the timed revive offer: Init wires the buttons and the ads event, and AfterShow starts the
 * countdown afresh. Running out of time, declining, missing the reward or failing to start the
 * video all end in ToResult. Both buttons stop the countdown first, so it cannot switch panels
 * later.
 */
#include "ui/ReviveCircleUI.hpp"

#include <string>

#include "core/Names.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIManager.hpp"
#include "services/RewardAds.hpp"

namespace Tarvel {

ReviveCircleUI::ReviveCircleUI() : count(5) {}

void ReviveCircleUI::Init() {
    UIBase::Init();
    engine::SceneObject* holder = engine::Objects::Find("RewardAds");
    rewardAds = holder ? holder->GetComponent<RewardAds>() : nullptr;
    if (engine::Button* button = _reviveBtn.Get()) {
        Keep(button->OnClick().Subscribe([this](const engine::Unit&) { OnRevive(); }));
    }
    if (engine::Button* button = _declineBtn.Get()) {
        Keep(button->OnClick().Subscribe([this](const engine::Unit&) {
            StopAllTasks();
            ToResult();
        }));
    }
    if (RewardAds* ads = rewardAds.Get()) {
        Keep(ads->RewardMissed.Subscribe([this](const engine::Unit&) {
            if (_awaitingVideo) ToResult();
        }));
    }
}

void ReviveCircleUI::AfterShow() {
    UIBase::AfterShow();
    // A granted reward does not pass through ToResult, so the flag may still be set from the last
    // offer, and OnRevive would then ignore the button.
    _awaitingVideo = false;
    if (engine::Text* label = _countText.Get()) label->SetText(std::to_string(count + 1));
    StartTask(CoCount());
}

engine::Task ReviveCircleUI::CoCount() {
    std::int32_t cnt = 0;
    while (true) {
        co_await engine::Wait(1.0);
        // With count 5 the label opens at 6, reads 5 after one second and 0 after six, when the
        // offer ends.
        const std::int32_t remaining = count - cnt;
        if (engine::Text* label = _countText.Get()) label->SetText(std::to_string(remaining));
        ++cnt;
        if (remaining <= 0) {
            ToResult();
            co_return;
        }
    }
}

void ReviveCircleUI::OnRevive() {
    if (_awaitingVideo) return;
    StopAllTasks();
    RewardAds* ads = rewardAds.Get();
    if (ads && ads->Show()) {
        // The reward swaps this panel for "Revive" (the stage scene); anything else comes back
        // through RewardMissed.
        _awaitingVideo = true;
        return;
    }
    // The countdown is already stopped here, so without this call the offer would stay open.
    ToResult();
}

void ReviveCircleUI::ToResult() {
    _awaitingVideo = false;
    engine::UIManager::Hide(names::panel::kReviveCircle, names::scene::kStage, false, false);
    engine::UIManager::Show(names::panel::kResult, names::scene::kStage, false, false);
}

}  // namespace Tarvel
