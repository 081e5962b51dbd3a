/*
 * Takes a scene from load request to finished scene. Asynchronous requests wait in pending_ and
 * gain progress as Advance is called once per frame, while LoadScene skips that queue. Both paths
 * end in Activate, which unloads the old scenes for a single load, runs the registered recipe
 * inside a construction scope and then calls the loaded handlers. A name's position in registry_
 * is its build index, so entries are replaced in place and not removed.
 */
#include "engine/core/SceneManager.hpp"

#include <algorithm>

#include "engine/automation/Trace.hpp"
#include "engine/core/Check.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
// A load takes three frames to reach 0.9, as a small scene would on a phone.
constexpr float kProgressPerFrame = 0.3f;
constexpr float kHeldProgress = 0.9f;
}  // namespace

const char* LoadModeName(LoadMode mode) {
    return mode == LoadMode::Single ? "single" : "additive";
}

SceneManager::SceneManager(Runtime& rt)
    : rt_(rt), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Recipe recipe) {
    for (auto& [n, r] : registry_) {
        // Two recipes under one name: the later would silently win.
        if (!ENGINE_CHECK(n != name, "a scene name was registered twice; the first recipe is kept")) return;
    }
    registry_.emplace_back(name, std::move(recipe));
}

// A known name keeps its slot and so its build index; an unknown one is appended with the next
// index.
void SceneManager::Replace(const std::string& name, Recipe recipe) {
    for (auto& [n, r] : registry_) {
        if (n == name) {
            r = std::move(recipe);
            return;
        }
    }
    registry_.emplace_back(name, std::move(recipe));
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return BuildIndex(name) >= 0;
}

int SceneManager::BuildIndex(const std::string& name) const {
    for (size_t i = 0; i < registry_.size(); ++i) {
        if (registry_[i].first == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->mode_ = mode;
    if (!IsRegistered(name)) {
        Log::Error("no scene named '" + name + "' in the build");
        op->done_ = true;
        return op;
    }
    pending_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneNextFrame(const std::string& name, LoadMode mode) {
    auto op = LoadSceneAsync(name, mode);
    // Starting at the held value lets the next Advance go straight to activation, unless an
    // earlier request is still in front. An unknown name came back done and is left alone.
    if (!op->done_) op->progress_ = kHeldProgress;
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("no scene named '" + name + "' in the build");
        return;
    }
    Activate(name, mode);
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    return out;
}

bool SceneManager::IsLoaded(const std::string& name) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s->Name() == name; });
}

int SceneManager::AddSceneLoaded(LoadedHandler handler) {
    int id = nextHandler_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    handlers_.erase(id);
}

void SceneManager::Advance() {
    // Activations run in request order; one that is held keeps the later ones waiting, as on a device.
    auto ops = pending_;
    // Walks a copy, since a recipe or handler run by Activate may queue another load and grow
    // pending_; that load first advances next frame.
    for (auto& op : ops) {
        if (op->progress_ < kHeldProgress) {
            // From 0 the calls give 0.3, 0.6, then 0.9; the third falls through and can activate
            // in that same frame. Breaking below 0.9 also keeps later requests from gaining
            // progress.
            op->progress_ = std::min(kHeldProgress, op->progress_ + kProgressPerFrame);
            if (op->progress_ < kHeldProgress) break;
        }
        if (!op->allowActivation_) break;
        pending_.erase(std::find(pending_.begin(), pending_.end(), op));
        Activate(op->scene_, op->mode_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::Unload(Scene& scene) {
    // Copied because the erase below destroys the scene while the trace still needs its name.
    const std::string name = scene.Name();
    rt_.DestroySceneObjects(scene);
    if (active_ == &scene) active_ = nullptr;
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != loaded_.end()) loaded_.erase(it);
    Trace::Emit("scene_unloaded", {{"scene", name}});
}

// The name must be registered, since an index of -1 would reach outside registry_; requests are
// checked before they get here.
void SceneManager::Activate(const std::string& name, LoadMode mode) {
    if (mode == LoadMode::Single) {
        while (!loaded_.empty()) Unload(*loaded_.back());
    }
    const int index = BuildIndex(name);
    loaded_.push_back(std::make_unique<Scene>(name, index));
    Scene& scene = *loaded_.back();
    if (mode == LoadMode::Single || !active_) active_ = &scene;

    // Saved so that a recipe which loads another scene goes on building its own afterwards.
    Scene* previousBuilding = rt_.buildingScene_;
    rt_.buildingScene_ = &scene;
    rt_.BeginConstruction();
    if (auto& recipe = registry_[static_cast<size_t>(index)].second) recipe(scene);
    rt_.buildingScene_ = previousBuilding;
    rt_.EndConstruction();

    Trace::Emit("scene_loaded", {{"scene", name}, {"mode", LoadModeName(mode)}});
    // Copied because a handler may add or remove handlers. The count check skips one removed
    // earlier in this round; one added now first hears of the next load.
    auto handlers = handlers_;
    for (auto& [id, fn] : handlers) {
        if (handlers_.count(id)) fn(scene, mode);
    }
}

void SceneManager::UnloadAll() {
    // Queued loads are dropped first, so none is left to activate later; their operations stay not
    // done.
    pending_.clear();
    while (!loaded_.empty()) Unload(*loaded_.back());
    rt_.DestroySceneObjects(*persistent_);
}

SceneManager& Scenes() {
    return Runtime::Current().Scenes();
}

}  // namespace engine
