#pragma once
// Switches scenes through the loading scene: records the names in the game document, adds
// "SceneLoading" on top of the active scene, and leaves the target's load to SceneLoading.
#include <memory>
#include <string>

#include "core/SingletonMono.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Task.hpp"

namespace Tarvel::Util::SceneController {

class SceneController : public Tarvel::SingletonMono<SceneController> {
public:
    // Returns at once; the switch proceeds over the following frames. A request made while a
    // switch is under way is ignored.
    void SceneLoad(const std::string& previousScene, const std::string& currentScene);
    // From an accepted SceneLoad until the loading scene has taken over.
    bool SwitchUnderWay() const;

protected:
    SceneController() = default;

private:
    engine::Task LoadSceneLoading();

    bool _requested = false;
    std::shared_ptr<engine::AsyncOperation> _loading;  // the loading scene on its way in
};

}  // namespace Tarvel::Util::SceneController
