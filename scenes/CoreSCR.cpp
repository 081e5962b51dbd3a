#include "scenes/CoreSCR.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/ui/UIManager.hpp"

namespace Tarvel {

void CoreSCR::Start() {
    engine::Runtime::Current().DontDestroyOnLoad(&Object());
    handlerId_ = engine::UIManager::AddBackButtonHandler([this] { BackButtonController(); });
}

void CoreSCR::OnDestroy() {
    if (handlerId_) engine::UIManager::RemoveBackButtonHandler(handlerId_);
    handlerId_ = 0;
}

void CoreSCR::BackButtonController() {
    auto entry = engine::UIManager::TakeLastWithRemoval();
    // With navigation switched off there is no entry; nothing to go back to, so leave the game.
    if (!entry || entry->show.empty()) engine::Runtime::Current().Quit();
}

}  // namespace Tarvel
