#pragma once
// Scenes registered by name in build order; asynchronous single and additive loads that
// advance over frames, with progress held at 0.9 until activation is allowed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

namespace engine {

class Runtime;

enum class LoadMode { Single, Additive };
const char* LoadModeName(LoadMode mode);

class AsyncOperation {
public:
    // 0 to 0.9 while loading; 0.9 once loaded and held; 1 when activated.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool on) { allowActivation_ = on; }
    const std::string& SceneName() const { return scene_; }
    LoadMode Mode() const { return mode_; }

private:
    friend class SceneManager;
    std::string scene_;
    LoadMode mode_ = LoadMode::Single;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool done_ = false;
};

class SceneManager {
public:
    using Recipe = std::function<void(Scene&)>;
    using LoadedHandler = std::function<void(Scene&, LoadMode)>;

    explicit SceneManager(Runtime& rt);
    ~SceneManager();

    // A name registered twice is a fault (the later recipe would silently win); Replace is for a
    // caller that means to swap one recipe for another (tests, tools).
    void Register(const std::string& name, Recipe recipe);
    void Replace(const std::string& name, Recipe recipe);
    bool IsRegistered(const std::string& name) const;
    int BuildIndex(const std::string& name) const;

    // Starts a load; it advances once per frame. Unknown names: an error line, and the
    // operation reports done without loading anything.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode);
    // Activates at the start of the next frame, where a held load that is let go activates (a
    // replayed run starts as the recorded one did).
    std::shared_ptr<AsyncOperation> LoadSceneNextFrame(const std::string& name,
                                                       LoadMode mode = LoadMode::Single);
    // Loads and activates at once (the first scene at start-up).
    void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);

    Scene* ActiveScene() const { return active_; }
    std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }
    // Loaded scenes in load order; the persistent scene is not among them.
    std::vector<Scene*> LoadedScenes() const;
    // The loaded scenes in load order, without a copy (a search in a frame allocates nothing).
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return loaded_; }
    Scene& PersistentScene() { return *persistent_; }
    bool IsLoaded(const std::string& name) const;

    int AddSceneLoaded(LoadedHandler handler);
    void RemoveSceneLoaded(int id);

    // Called by the runtime at the start of each frame.
    void Advance();
    // Destroys every scene, the persistent one included (shutdown).
    void UnloadAll();

private:
    void Activate(const std::string& name, LoadMode mode);
    void Unload(Scene& scene);

    Runtime& rt_;
    std::vector<std::pair<std::string, Recipe>> registry_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::map<int, LoadedHandler> handlers_;
    int nextHandler_ = 1;
};

// The current runtime's scenes (a missing runtime is a fault).
SceneManager& Scenes();

}  // namespace engine
