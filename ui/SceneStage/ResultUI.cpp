#include "ui/SceneStage/ResultUI.hpp"

#include <string>

#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "core/ScoreRecord.hpp"
#include "engine/automation/Runs.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/share/ShareSheet.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "scenes/SceneController.hpp"

namespace Tarvel::UI::SceneStage {

namespace {
void SwitchTo(const std::string& scene) {
    auto* loader = Util::SceneController::SceneController::Instatnce();
    if (loader) loader->SceneLoad(engine::Scenes().ActiveSceneName(), scene);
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
    if (engine::Button* button = _shareBtn.Get()) {
        Keep(button->OnClick().Subscribe([this](const engine::Unit&) {
            if (_leaving) return;
            // The link once the server has verified this run; until then (or offline) the score alone.
            const std::string link = engine::GameServicesPlatform::Instance().RunLink(_submitted);
            engine::Ref<ResultUI> self = this;
            const bool linked = !link.empty();
            engine::ShareSheet::Share(
                ShareText(GameDocument::Instance().StageCount.Value(), _bestBefore, link),
                [self, linked](engine::ShareSheet::Outcome outcome) {
                    if (ResultUI* ui = self.Get()) ui->Shared(outcome, linked);
                });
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

void ResultUI::BeforeShow() {
    UIBase::BeforeShow();
    const long long stage = GameDocument::Instance().StageCount.Value();
    // The result is the run's end: what it reached is final. With a server the run goes there now.
    engine::GameServicesPlatform& services = engine::GameServicesPlatform::Instance();
    const std::uint64_t sentBefore = services.SubmittedRuns();
    engine::Runs::End(stage);
    _submitted = services.SubmittedRuns() != sentBefore ? services.SubmittedRuns() : 0;
    const long long best = DataManager::Instance().USER->score.Value();
    _bestBefore = best;
    if (engine::Text* label = _scoreText.Get()) label->SetText(std::to_string(stage));
    if (engine::Text* label = _bestText.Get()) label->SetText(BestText(stage, best));
    if (engine::Text* label = _shareNote.Get()) label->SetText("");
    // The run is recorded the moment its result shows: a tab closed on it keeps the run.
    ScoreRecord::Record();
}

std::string ResultUI::ShareText(long long stage, long long best, const std::string& link) {
    std::string text = "I swung up to stage " + std::to_string(stage) + " in Upswing";
    text +=
        stage > best ? ", a new best! Your turn." : " (my best: " + std::to_string(best) + "). Your turn.";
    // Last, so nothing after it is read as part of the address.
    if (!link.empty()) text += " Watch the run: " + link;
    return text;
}

const char* ResultUI::SharedText(engine::ShareSheet::Outcome outcome, bool linked) {
    using Outcome = engine::ShareSheet::Outcome;
    switch (outcome) {
        case Outcome::Copied:
            return linked ? "Link copied" : "Score copied";
        case Outcome::Refused:
            return "Could not copy";
        case Outcome::Sheet:  // the sheet was the answer
        case Outcome::Nowhere:
            break;
    }
    return "";
}

void ResultUI::Shared(engine::ShareSheet::Outcome outcome, bool linked) {
    const std::string text = SharedText(outcome, linked);
    if (text.empty()) return;
    if (!_shareNote.Get() && _makeShareNote) _shareNote = _makeShareNote();
    engine::Text* label = _shareNote.Get();
    if (!label) return;
    label->SetText(text);
    if (_noteTask != 0) StopTask(_noteTask);
    _noteTask = StartTask(CoClearNote());
}

engine::Task ResultUI::CoClearNote() {
    co_await engine::Wait(kNoteSeconds);
    _noteTask = 0;
    if (engine::Text* label = _shareNote.Get()) label->SetText("");
}

std::string ResultUI::BestText(long long stage, long long best) {
    if (stage > best) return "New best!";
    return "Best " + std::to_string(best);
}

void ResultUI::RecordScore(const std::function<void()>& complete) {
    ScoreRecord::RecordIfOwed();
    if (complete) complete();
}

// Every run left through this panel counts, however the next one is started, so the set-up's
// one-in-three interstitial stays one in three runs.
void ResultUI::Restart() {
    GameDocument::Instance()._gameCount += 1;
    SwitchTo(names::scene::kStage);
}

void ResultUI::Back() {
    GameDocument::Instance()._gameCount += 1;
    SwitchTo(names::scene::kMain);
}

}  // namespace Tarvel::UI::SceneStage
