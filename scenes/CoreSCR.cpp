#include "scenes/CoreSCR.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/UIManager.hpp"

namespace Tarvel {

void CoreSCR::Start() {
    engine::Objects::DontDestroyOnLoad(&Object());
    _handlerId = engine::UIManager::AddBackButtonHandler([this] { BackButtonController(); });
}

void CoreSCR::OnDestroy() {
    if (_handlerId) engine::UIManager::RemoveBackButtonHandler(_handlerId);
    _handlerId = 0;
}

void CoreSCR::BackButtonController() {
    auto entry = engine::UIManager::TakeLastWithRemoval();
    // With navigation switched off there is no entry; nothing to go back to, so leave the game.
    if (!entry || entry->show.empty()) engine::Application::Quit();
}

}  // namespace Tarvel
