#include "ui/SceneStage/ResultUI.hpp"

#include <string>

#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "scenes/SceneController.hpp"
#include "services/DebugX.hpp"

namespace Tarvel::UI::SceneStage {

namespace {
void SwitchTo(const std::string& scene) {
    auto* loader = Util::SceneController::SceneController::Instatnce();
    if (loader) loader->SceneLoad(engine::Runtime::Current().Scenes().ActiveSceneName(), scene);
}
}  // namespace

void ResultUI::Init() {
    UIBase::Init();
    // Both buttons leave the scene; the panel stays until it is gone, so a second tap (a double
    // tap, or the other button) would count another restart and start a second switch.
    if (engine::Button* button = _restartBtn.Get()) {
        Keep(button->OnClick().Subscribe([this](const engine::Unit&) {
            if (_leaving) return;
            _leaving = true;
            RecordScore([this] { Restart(); });
        }));
    }
    if (engine::Button* button = _backBtn.Get()) {
        Keep(button->OnClick().Subscribe([this](const engine::Unit&) {
            if (_leaving) return;
            _leaving = true;
            RecordScore([this] { Back(); });
        }));
    }
}

void ResultUI::RecordScore(const std::function<void()>& complete) {
    GameDocument& doc = GameDocument::Instance();
    DataManager::Instance().USER->score = doc.StageCount.Value();
    DebugX::Log(GameDocument::LeaderBoardID() + " : " + std::to_string(doc.StageCount.Value()));
    if (complete) complete();
}

void ResultUI::Restart() {
    GameDocument::Instance()._gameCount += 1;
    SwitchTo("SceneStage");
}

void ResultUI::Back() {
    SwitchTo("SceneMain");
}

}  // namespace Tarvel::UI::SceneStage
