#pragma once
// Panel "Result": shows the run's stage count beside the best score and records the run as it
// shows (the best is kept), then restarts the play scene or returns to the main menu.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "engine/share/ShareSheet.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tarvel::UI::SceneStage {

class ResultUI : public Tarvel::UIBase {
public:
    engine::Ref<engine::Button> _restartBtn;
    engine::Ref<engine::Button> _backBtn;
    // Passes the run's score on (the share sheet, else the clipboard); stays on the result.
    engine::Ref<engine::Button> _shareBtn;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Text> _bestText;
    // Under the buttons: says, for a while, that a share went to the clipboard (or could not).
    // Made by `_makeShareNote` the first time it is needed.
    engine::Ref<engine::Text> _shareNote;
    std::function<engine::Text*()> _makeShareNote;

    void Init() override;
    void BeforeShow() override;

    // What the best-score line says for a run of `stage` against the recorded `best`.
    static std::string BestText(long long stage, long long best);
    // What a share says of a run of `stage` against the recorded `best`, with the `link` to watch
    // the run when there is one.
    static std::string ShareText(long long stage, long long best, const std::string& link = "");
    // What the note under the buttons says once a share has gone to `outcome` ("" for nothing: a
    // share sheet speaks for itself), `linked` when the share held the run's link.
    static const char* SharedText(engine::ShareSheet::Outcome outcome, bool linked);
    // How long the note stays, in seconds.
    static constexpr double kNoteSeconds = 2.5;

private:
    // Records the stage count if the showing did not (kept only when it beats the best), then calls
    // `complete`.
    void RecordScore(const std::function<void()>& complete);
    void Restart();
    void Back();
    void Shared(engine::ShareSheet::Outcome outcome, bool linked);
    engine::Task CoClearNote();

    // Set by the first button press: the scene is on its way out.
    bool _leaving = false;
    // The best before this run was recorded, so a share still says when the run beat it.
    long long _bestBefore = 0;
    // This run as the game services counted it when it went to the server; 0 when it did not go.
    std::uint64_t _submitted = 0;
    // The task that takes the share note away again; 0 when none runs.
    std::uint64_t _noteTask = 0;
};

}  // namespace Tarvel::UI::SceneStage
