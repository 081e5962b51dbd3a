#pragma once
// The engine's running instance: scenes, objects, the frame loop, game time, tasks, the
// main-thread queue, application services (quit, network reachability, memory collection) and
// the systems handed to it.
// One exists at a time; Runtime::Current() reaches it. This is the header of the code that makes
// and drives a runtime (the host, the tests) and of the engine's core; code that only uses the
// running one includes the narrow headers instead (Services, Systems, Objects, Application,
// GameTime, HasRuntime), so an edit here rebuilds a fraction of the tree.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Check.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/KindTable.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/System.hpp"
#include "engine/core/TaskScheduler.hpp"
#include "engine/core/Template.hpp"

namespace engine {

struct RuntimeState;
class ServiceTable;
class SystemTable;

class Runtime {
public:
    static constexpr float kFixedDelta = engine::Time::kFixedDelta;  // seconds per physics step
    static constexpr float kMaxDelta = engine::Time::kMaxDelta;      // a stalled frame counts as at most this

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Inline: systems and components ask for the runtime many times a frame.
    static Runtime& Current() {
        if (!current_) [[unlikely]]
            Missing();
        return *current_;
    }
    static bool Exists() { return current_ != nullptr; }

    SceneManager& Scenes() { return scenes_; }
    TaskScheduler& Tasks() { return tasks_; }
    // The systems by kind and the services' state (engine/core/Systems.hpp, Services.hpp): the
    // services are made on first use and destroyed with this runtime, after its systems, newest first.
    SystemTable& Systems() { return *systems_; }
    ServiceTable& Services() { return *services_; }

    // Game time: seconds since start, the last frame's delta, the frame number.
    double Time() const { return time_; }
    float DeltaTime() const { return delta_; }
    long long FrameCount() const { return frame_; }
    // This frame's real seconds as RunFrame took them (clamped to kMaxDelta), paused or not: what
    // runs on real time while game time stands still (a full-screen ad's countdown) reads it.
    double RealDelta() const { return realDelta_; }
    // Seconds of game time not yet stepped by physics (under kFixedDelta).
    double Accumulator() const { return accumulator_; }
    // Between frames: the clock as a recorded run had it before its first frame, so a replay's
    // frames carry the same numbers and the same sums of time as the run did.
    void RestoreClock(long long frame, double time, double accumulator);
    // While paused (a full-screen ad, an unfocused window) game time stands still.
    void SetTimePaused(const std::string& reason, bool paused);
    bool TimePaused() const;
    bool TimePausedFor(const std::string& reason) const;

    // One frame, in the order listed in RunFrame's body. `realDelta` is clamped to kMaxDelta.
    void RunFrame(double realDelta);

    void Quit();
    // Tells the components at once that the application may be ended without notice (see
    // Component::OnApplicationPause); a host calls it between frames.
    void NotifyApplicationPause(bool paused);
    bool QuitRequested() const { return quitRequested_; }
    bool HasQuit() const { return quitDone_; }

    // Anything, from any thread, may post; the queue drains at the start of each frame.
    void Post(std::function<void()> fn);

    bool NetworkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool on);

    // A full memory collection: drops caches held by subsystems that registered a hook.
    void CollectMemory();
    int MemoryCollections() const { return collections_; }
    int AddMemoryHook(std::function<void()> hook);

    // The camera's slot: once per frame after the tasks (so it sees where this frame's updates and
    // tasks put what it follows) with the frame's delta, until removed. In the order added.
    int AddCameraStep(std::function<void(float)> step);
    void RemoveCameraStep(int id);

    // A job runs once per frame after the camera until it returns false (or is removed).
    int AddFrameJob(std::function<bool()> job);
    void RemoveFrameJob(int id);

    // Systems run in the order added, each once; adding one twice or during a frame is a fault.
    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // Systems the runtime owns. Adopt also adds one to the frame; Keep only holds it, for a system
    // its caller adds and removes (drawing only the frames it wants). Owned systems go after the
    // scenes are unloaded, newest first, while Current() still answers their destructors.
    template <class T>
    T& Adopt(std::unique_ptr<T> system) {
        T& kept = Keep(std::move(system));
        AddSystem(&kept);
        return kept;
    }
    template <class T>
    T& Keep(std::unique_ptr<T> system) {
        static_assert(std::is_base_of_v<System, T>, "the runtime owns systems only");
        if (!ENGINE_CHECK(system, "a null system was handed to the runtime")) std::abort();
        T& kept = *system;
        KeepSystem(std::move(system));
        return kept;
    }

    // The live components of a kind that code looks up by kind (cameras, canvases), in the order
    // made. They add and remove themselves; the lists go with the runtime, as the components do.
    // `Key` names a second list of the same kind (the modal canvases); one Key, one T.
    template <class T, class Key = T>
    std::vector<T*>& Instances() {
        AnyInstanceList* list = instances_.Find(KindOf<Key>());
        if (!list) [[unlikely]] {
            auto made = std::make_unique<InstanceList<T>>();
            list = made.get();
            if (!instances_.Set(KindOf<Key>(), list)) TooManyKinds();
            instanceLists_.push_back(std::move(made));
        }
        return static_cast<InstanceList<T>*>(list)->items;
    }

    // Grows with every change that can change what a lookup over components answers: one
    // registered, switched on or off, its object (de)activated, destroyed or going. A reader that
    // cached such an answer (the main camera) keeps it while this stays the same.
    std::uint64_t ComponentChanges() const { return componentChanges_; }

    // Objects. New objects go to the scene being built, else the active scene.
    SceneObject* CreateObject(const std::string& name, Scene* scene = nullptr);
    SceneObject* Instantiate(const Template& tpl, Vec3 position, Quat rotation = Quat::Identity(),
                             Transform* parent = nullptr);
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* object);

    // Active objects only, in the loaded scenes and the persistent scene.
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        FindObjectsOfType(out);
        return out;
    }
    // The same into `out` (cleared first), for callers that keep a buffer from frame to frame.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        out.clear();
        VisitLiveComponents(
            [](Component* c, void* into) {
                if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(into)->push_back(t);
            },
            &out);
    }
    // Every object, idle pooled ones included; and those active in the hierarchy.
    int ObjectCount() const;
    int ActiveObjectCount() const;
    // While the trace is written, every this many frames an `objects` {count, active} line shows
    // that long runs do not pile objects up. Never when only listeners watch (no allocations then).
    static constexpr long long kObjectsTracePeriod = 600;

    // Objects made inside a construction scope get Awake only when the outermost scope ends,
    // so a recipe can add all its parts before any of them wakes.
    void BeginConstruction();
    void EndConstruction();

private:
    static inline Runtime* current_ = nullptr;
    // Reports a missing runtime and aborts.
    [[noreturn]] static void Missing();

    // A kind table has run out of room (engine/core/KindTable.hpp); aborts.
    [[noreturn]] static void TooManyKinds();

    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend struct Objects;
    friend class ServiceTable;
    friend class SystemTable;

    void KeepSystem(std::unique_ptr<System> system);
    // Calls `visit` with every live, active and enabled component, in registration order; the
    // template above stays free of the lists.
    void VisitLiveComponents(void (*visit)(Component*, void*), void* context) const;
    void RegisterComponent(Component* c);
    // Puts `c` into the update walk or takes it out as its enabled state, its object's activity or
    // its life changed; called right after every such change.
    void RefreshWalk(Component* c);
    void Wake(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroySceneObjects(Scene& scene);
    void FlushDestroyed();
    void SweepDead();
    void StartComponents(size_t count);
    // Updates the walked components registered before `before` (a registration number).
    void UpdateComponents(std::uint64_t before);
    void DeliverQuit();
    void DrainQueue();
    void RunFrameJobs();
    void StepCameras();
    Scene* TargetScene(Scene* requested) const;
    // Calls `visit` with every loaded scene, then the persistent one; stops when it returns true.
    template <class Visit>
    bool AnyScene(Visit&& visit) const;

    SceneManager scenes_;
    TaskScheduler tasks_;
    std::unique_ptr<SystemTable> systems_;
    struct AnyInstanceList {
        virtual ~AnyInstanceList() = default;
    };
    template <class T>
    struct InstanceList final : AnyInstanceList {
        std::vector<T*> items;
    };
    KindTable<AnyInstanceList*> instances_;
    std::vector<std::unique_ptr<AnyInstanceList>> instanceLists_;  // what instances_ points to
    std::unique_ptr<ServiceTable> services_;
    bool inFrame_ = false;
    // The frame's lists and queues (engine/core/RuntimeState.hpp).
    std::unique_ptr<RuntimeState> state_;
    std::uint64_t componentChanges_ = 0;  // see ComponentChanges
    int constructionDepth_ = 0;
    Scene* buildingScene_ = nullptr;

    double time_ = 0.0;
    float delta_ = 0.0f;
    double realDelta_ = 0.0;
    long long frame_ = 0;
    double accumulator_ = 0.0;

    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool networkReachable_ = true;
    int collections_ = 0;
};

}  // namespace engine
