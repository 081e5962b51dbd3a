#pragma once
// Panel "Result": records the run's stage count as the player's score, then restarts the play
// scene or returns to the main menu.
#include <functional>

#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Button;
}

namespace Tarvel::UI::SceneStage {

class ResultUI : public Tarvel::UIBase {
public:
    engine::Ref<engine::Button> _restartBtn;
    engine::Ref<engine::Button> _backBtn;

    void Init() override;

private:
    // Stores the stage count as the score, with no comparison, then calls `complete`.
    void RecordScore(const std::function<void()>& complete);
    void Restart();
    void Back();

    // Set by the first button press: the scene is on its way out.
    bool _leaving = false;
};

}  // namespace Tarvel::UI::SceneStage
