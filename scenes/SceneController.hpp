#pragma once
// Switches scenes through the loading scene: records the names in the game document, adds
// "SceneLoading" on top of the active scene, and leaves the target's load to SceneLoading.
#include <string>

#include "core/SingletonMono.hpp"
#include "engine/core/Task.hpp"

namespace Tarvel::Util::SceneController {

class SceneController : public Tarvel::SingletonMono<SceneController> {
public:
    // Returns at once; the switch proceeds over the following frames.
    void SceneLoad(const std::string& previousScene, const std::string& currentScene);

protected:
    SceneController() = default;

private:
    engine::Task LoadSceneLoading();
};

}  // namespace Tarvel::Util::SceneController
