#pragma once
// Controller of the loading scene: loads the target scene in place of everything while the
// progress bar fills over one second, and activates it only when both are ready.
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "scenes/SceneBase.hpp"

namespace engine {
class Slider;
}

namespace Tarvel {

class SceneLoading : public SceneBase {
public:
    engine::Ref<engine::Slider> _progress;

    void Start() override;

private:
    engine::Task LoadScene(std::string sceneName);
};

}  // namespace Tarvel
