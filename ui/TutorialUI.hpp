#pragma once
// The touch hint of the play scene (panel "Tutorial"); shown at load, hidden at the next touch.
#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Image;
}

namespace Tarvel {

class TutorialUI : public UIBase {
public:
    engine::Ref<engine::Image> _touchImg;

    void Init() override;
};

}  // namespace Tarvel
