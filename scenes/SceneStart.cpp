/*
 * Collects finished start-up steps as bits and leaves the scene once they make up All. Start
 * subscribes to the login flag before calling Init, since Init raises it before returning. The
 * caption runs as its own task, so it keeps cycling during the pause before the switch.
 */
#include "scenes/SceneStart.hpp"

#include <algorithm>
#include <string>

#include "core/DataManager.hpp"
#include "core/Names.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/SceneController.hpp"
#include "services/LoginManager.hpp"

namespace Tarvel {

void SceneStart::Start() {
    SceneBase::Start();
    LoginManager& login = LoginManager::Instance();
    Keep(login.IsCompleteLogin.SubscribeChanges([this](const bool& complete) {
        if (complete) UpdateCompleted(ESceneStart::Login);
    }));
    // Raises IsCompleteLogin before it returns, so the switch is already on its way below.
    login.Init();
    StartTask(CoLoadingtext());
}

void SceneStart::UpdateCompleted(ESceneStart eCompleted) {
    _eCompleted = _eCompleted | eCompleted;
    // Steps may report in any order; the report that completes the set goes on to the score and
    // the scene change.
    if (_eCompleted != ESceneStart::All) return;
    // No run scores below 0: a negative stored score is no best at all.
    const long long stored = engine::Settings::Current().GetInt64("score", 0);
    if (stored < 0)
        engine::Log::Warn("settings: the stored score " + std::to_string(stored) +
                          " is below 0; read as none");
    DataManager::Instance().USER->score = std::max(stored, 0LL);
    StartTask(CoChangeScene());
}

engine::Task SceneStart::CoChangeScene() {
    co_await engine::Wait(0.5);
    // Without a controller the task ends here and the start scene stays up.
    auto* loader = Util::SceneController::SceneController::Instatnce();
    if (!loader) co_return;
    loader->SceneLoad(engine::Scenes().ActiveSceneName(), names::scene::kMain);
}

engine::Task SceneStart::CoLoadingtext() {
    co_await engine::Wait(1.0);
    while (true) {
        for (const char* caption : {"Loading.", "Loading..", "Loading..."}) {
            // The label is looked up again at each step, so a missing one is skipped and the loop
            // goes on.
            if (engine::Text* label = _loadingTxt.Get()) label->SetText(caption);
            co_await engine::Wait(1.0);
        }
    }
}

}  // namespace Tarvel
