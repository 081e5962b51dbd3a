#pragma once
// Controller of the start scene: sets up the game services, loads the recorded score, and
// half a second later switches to the main menu while its caption cycles the loading dots.
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "scenes/ESceneStart.hpp"
#include "scenes/SceneBase.hpp"

namespace engine {
class Text;
}

namespace Tarvel {

class SceneStart : public SceneBase {
public:
    engine::Ref<engine::Text> _loadingTxt;

    void Start() override;

    // For tests: the start-up steps reported so far.
    ESceneStart Completed() const { return _eCompleted; }

private:
    void UpdateCompleted(ESceneStart eCompleted);
    engine::Task CoChangeScene();
    engine::Task CoLoadingtext();

    ESceneStart _eCompleted = ESceneStart::None;
};

}  // namespace Tarvel
