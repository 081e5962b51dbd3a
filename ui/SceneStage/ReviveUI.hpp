#pragma once
// Panel "Revive": shown once the rewarded video has granted its reward; its button resumes the run.
#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Button;
}

namespace Tarvel::UI::SceneStage {

class ReviveUI : public Tarvel::UIBase {
public:
    engine::Ref<engine::Button> _reviveBtn;

    void Init() override;

private:
    void OnRevive();
};

}  // namespace Tarvel::UI::SceneStage
