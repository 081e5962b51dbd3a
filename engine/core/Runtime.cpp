#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr double kStepSlack = 1e-9;
}  // namespace

Runtime::Runtime() : scenes_(*this) {
    // A second runtime would take every system and object from the first: never safe.
    if (!ENGINE_CHECK(!current_, "only one Runtime at a time")) std::abort();
    current_ = this;
    Trace::SetClock(0, 0.0);
}

Runtime::~Runtime() {
    scenes_.UnloadAll();
    FlushDestroyed();
    tasks_.Clear();
    components_.clear();
    toStart_.clear();
    updating_.clear();
    // The systems last, newest first: the objects may have used them to the end.
    while (!owned_.empty()) {
        std::unique_ptr<System> system = std::move(owned_.back());
        owned_.pop_back();
        RemoveSystem(system.get());
        system.reset();
    }
    // What the frame still holds may reach the services as it goes (a frame job's guard).
    frameJobs_.clear();
    cameraSteps_.clear();
    memoryHooks_.clear();
    queue_.clear();
    // The services' state after everything that used it; one asked for while another goes is
    // made again and goes in turn.
    while (!serviceOrder_.empty()) {
        std::unique_ptr<AnyService> service;
        {
            std::lock_guard lock(servicesMutex_);
            service = std::move(serviceOrder_.back());
            serviceOrder_.pop_back();
            for (auto& slot : services_) {
                if (slot.load(std::memory_order_relaxed) == service.get())
                    slot.store(nullptr, std::memory_order_release);
            }
        }
        service.reset();
    }
    if (current_ == this) current_ = nullptr;
}

Runtime::AnyService& Runtime::MakeService(size_t id, std::unique_ptr<AnyService> (*make)()) {
    // Not a check: reporting one asks for a service itself.
    if (id >= kMaxServiceKinds) {
        std::fprintf(stderr, "engine check: more kinds of service than the runtime's table of %zu holds\n",
                     kMaxServiceKinds);
        std::abort();
    }
    std::lock_guard lock(servicesMutex_);
    if (AnyService* made = services_[id].load(std::memory_order_acquire)) return *made;
    std::unique_ptr<AnyService> service = make();
    AnyService& kept = *service;
    serviceOrder_.push_back(std::move(service));
    services_[id].store(&kept, std::memory_order_release);
    return kept;
}

void Runtime::Missing() {
    ENGINE_CHECK(current_, "the Runtime was asked for before one was made or after it went");
    std::abort();
}

void Runtime::SetTimePaused(const std::string& reason, bool paused) {
    auto it = std::find(pauseReasons_.begin(), pauseReasons_.end(), reason);
    if (paused && it == pauseReasons_.end()) pauseReasons_.push_back(reason);
    if (!paused && it != pauseReasons_.end()) pauseReasons_.erase(it);
}

bool Runtime::TimePausedFor(const std::string& reason) const {
    return std::find(pauseReasons_.begin(), pauseReasons_.end(), reason) != pauseReasons_.end();
}

void Runtime::Post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Runtime::DrainQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    // Work posted while draining waits for the next frame.
    for (auto& fn : work) fn();
    // The emptied list goes back to the queue when nothing new came meanwhile, so posting
    // allocates nothing once the queue has had its working size.
    work.clear();
    std::lock_guard lock(queueMutex_);
    if (queue_.empty()) queue_.swap(work);
}

void Runtime::SetNetworkReachable(bool on) {
    networkReachable_ = on;
}

void Runtime::CollectMemory() {
    ++collections_;
    for (auto& hook : memoryHooks_) hook();
}

int Runtime::AddMemoryHook(std::function<void()> hook) {
    memoryHooks_.push_back(std::move(hook));
    return static_cast<int>(memoryHooks_.size());
}

int Runtime::AddCameraStep(std::function<void(float)> step) {
    const int id = nextCameraStep_++;
    cameraSteps_.emplace_back(id, std::move(step));
    return id;
}

void Runtime::RemoveCameraStep(int id) {
    if (id == runningCamera_) runningCameraRemoved_ = true;
    for (auto& [sid, fn] : cameraSteps_) {
        if (sid == id) fn = nullptr;
    }
}

void Runtime::StepCameras() {
    // Moved out while it runs, as frame jobs are: a step may add steps (moving the list) or remove itself.
    bool removed = false;
    for (size_t i = 0; i < cameraSteps_.size(); ++i) {
        if (cameraSteps_[i].second) {
            std::function<void(float)> fn = std::move(cameraSteps_[i].second);
            cameraSteps_[i].second = nullptr;
            runningCamera_ = cameraSteps_[i].first;
            runningCameraRemoved_ = false;
            fn(delta_);
            runningCamera_ = 0;
            if (!runningCameraRemoved_) cameraSteps_[i].second = std::move(fn);
        }
        removed = removed || !cameraSteps_[i].second;
    }
    if (removed) std::erase_if(cameraSteps_, [](const auto& s) { return !s.second; });
}

int Runtime::AddFrameJob(std::function<bool()> job) {
    const int id = nextFrameJob_++;
    frameJobs_.emplace_back(id, std::move(job));
    return id;
}

void Runtime::RemoveFrameJob(int id) {
    if (id == runningJob_) runningJobRemoved_ = true;
    for (auto& [jid, fn] : frameJobs_) {
        if (jid == id) fn = nullptr;
    }
}

void Runtime::RunFrameJobs() {
    const size_t n = frameJobs_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!frameJobs_[i].second) continue;
        // Moved out while it runs, not copied (a copy may allocate every frame): the job may add
        // jobs, which can move the list, or remove itself.
        std::function<bool()> fn = std::move(frameJobs_[i].second);
        frameJobs_[i].second = nullptr;
        runningJob_ = frameJobs_[i].first;
        runningJobRemoved_ = false;
        const bool again = fn();
        runningJob_ = 0;
        if (again && !runningJobRemoved_) frameJobs_[i].second = std::move(fn);
    }
    std::erase_if(frameJobs_, [](const auto& j) { return !j.second; });
}

void Runtime::AddSystem(System* system) {
    if (!ENGINE_CHECK(!inFrame_, "a system was added during a frame; add systems between frames")) return;
    const bool known = std::find(systems_.begin(), systems_.end(), system) != systems_.end();
    if (!ENGINE_CHECK(!known, "a system was added twice")) return;
    systems_.push_back(system);
}

void Runtime::RemoveSystem(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Runtime::RestoreClock(long long frame, double time, double accumulator) {
    if (!ENGINE_CHECK(!inFrame_, "the clock was restored during a frame")) return;
    frame_ = frame;
    time_ = time;
    accumulator_ = accumulator;
    Trace::SetClock(frame_, time_);
}

void Runtime::Quit() {
    quitRequested_ = true;
}

void Runtime::RunFrame(double realDelta) {
    if (quitDone_) return;
    ++frame_;
    realDelta_ = std::clamp(realDelta, 0.0, static_cast<double>(kMaxDelta));
    const double dt = TimePaused() ? 0.0 : realDelta_;
    delta_ = static_cast<float>(dt);
    time_ += dt;
    Trace::SetClock(frame_, time_);
    inFrame_ = true;

    // The frame, top to bottom; work enters it only here.
    DrainQueue();       // 1. work posted from anywhere since the last frame
    scenes_.Advance();  // 2. scene loads that are due activate
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();    // 3. scripts
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ProcessInput();  // 4. input, UI, touch
    accumulator_ += dt;                                                        // 5. fixed steps: physics
    while (accumulator_ + kStepSlack >= kFixedDelta) {
        accumulator_ -= kFixedDelta;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(kFixedDelta);
    }
    if (accumulator_ < 0) accumulator_ = 0;
    // 6. Start, then 7. Update. Components made during these start next frame, and neither they
    // nor those made by a Start update this frame.
    const std::uint64_t updating = nextOrder_;
    StartComponents(toStart_.size());
    UpdateComponents(updating);
    tasks_.Tick();   // 8. coroutines resume
    StepCameras();   // 9. the camera follows what 6-8 moved
    RunFrameJobs();  // 10. frame jobs (pool preloads, the ad network)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();  // 11. UI layout
    FlushDestroyed();  // 12. what was destroyed this frame goes
    if (frame_ % kObjectsTracePeriod == 0 && Trace::Writing()) {
        Trace::Emit("objects", {{"count", ObjectCount()}, {"active", ActiveObjectCount()}});
    }
    if (quitRequested_) {
        DeliverQuit();
        inFrame_ = false;
        return;
    }
    const float alpha = static_cast<float>(accumulator_ / kFixedDelta);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw(alpha);  // 13. drawing
    inFrame_ = false;
}

void Runtime::StartComponents(size_t count) {
    // Without a change since the last walk began, every component that walk passed over is still
    // not ready, and those registered since set the flag.
    if (!startWanted_) return;
    startWanted_ = false;
    bool any = false;
    for (size_t i = 0; i < count && i < toStart_.size(); ++i) {
        const Slot s = toStart_[i];
        Component* c = s.component;
        if (!s.token->alive || c->pendingDestroy_ || c->started_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        c->started_ = true;
        any = true;
        c->Start();
    }
    if (any) std::erase_if(toStart_, [](const Slot& s) { return s.token->alive && s.component->started_; });
}

void Runtime::UpdateComponents(std::uint64_t before) {
    // The walk holds exactly the components that are alive, enabled, on an active object and not
    // resting, in registration order, so only Start and Destroy are left to check. After an Update
    // that changed the walk (a component switched on or off, one registered or gone), it goes on
    // from the first component registered after the one it just updated, as a walk over every
    // component would.
    std::uint64_t seen = walkChanges_;
    for (size_t i = 0; i < updating_.size();) {
        const Walked w = updating_[i];
        if (w.order >= before) break;
        Component* c = w.component;
        if (c->pendingDestroy_ || !c->started_) {
            ++i;
            continue;
        }
        c->Update();
        if (walkChanges_ != seen) {
            seen = walkChanges_;
            i = static_cast<size_t>(
                std::upper_bound(updating_.begin(), updating_.end(), w.order,
                                 [](std::uint64_t o, const Walked& x) { return o < x.order; }) -
                updating_.begin());
        } else if (!c->updates_) {
            // The class does not override Update: never walked again.
            c->walked_ = false;
            updating_.erase(updating_.begin() + static_cast<std::ptrdiff_t>(i));
            seen = ++walkChanges_;
        } else {
            ++i;
        }
    }
}

void Runtime::RefreshWalk(Component* c) {
    startWanted_ = true;
    if (c->order_ == 0) return;
    const bool wanted =
        c->Alive() && c->updates_ && !c->resting_ && c->enabled_ && c->owner_->activeInHierarchy_;
    if (wanted == c->walked_) return;
    const std::uint64_t order = c->order_;
    auto at = std::lower_bound(updating_.begin(), updating_.end(), order,
                               [](const Walked& x, std::uint64_t o) { return x.order < o; });
    if (wanted) {
        updating_.insert(at, Walked{c, order});
    } else if (at != updating_.end() && at->order == order) {
        updating_.erase(at);
    }
    c->walked_ = wanted;
    ++walkChanges_;
}

void Runtime::NotifyApplicationPause(bool paused) {
    if (quitDone_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Entry e = components_[i];
        if (e.token->alive && e.component->awoken_) e.component->OnApplicationPause(paused);
    }
}

void Runtime::DeliverQuit() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Entry e = components_[i];
        if (e.token->alive && e.component->awoken_) e.component->OnApplicationQuit();
    }
    Trace::Emit("quit");
    quitDone_ = true;
}

void Runtime::RegisterComponent(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back({c, c->Token()});
    toStart_.push_back({c, components_.back().token.get()});
    // Room for every component in the walk, made here with the component: switching one on in a
    // frame of play then never allocates.
    if (updating_.capacity() < components_.size()) updating_.reserve(2 * components_.size());
    RefreshWalk(c);
}

void Runtime::SweepDead() {
    // The lists first: their tokens are kept alive by the entries.
    std::erase_if(toStart_, [](const Slot& s) { return !s.token->alive; });
    std::erase_if(components_, [](const Entry& e) { return !e.token->alive; });
}

Scene* Runtime::TargetScene(Scene* requested) const {
    if (requested) return requested;
    if (buildingScene_) return buildingScene_;
    if (Scene* active = scenes_.ActiveScene()) return active;
    return &const_cast<SceneManager&>(scenes_).PersistentScene();
}

SceneObject* Runtime::CreateObject(const std::string& name, Scene* scene) {
    Scene* target = TargetScene(scene);
    target->objects_.push_back(std::make_unique<SceneObject>(name, target));
    SceneObject* obj = target->objects_.back().get();
    if (constructionDepth_ > 0) {
        toWake_.emplace_back(obj);
    } else {
        Wake(*obj);
    }
    return obj;
}

SceneObject* Runtime::Instantiate(const Template& tpl, Vec3 position, Quat rotation, Transform* parent) {
    BeginConstruction();
    Scene* scene = parent ? parent->Object().GetScene() : nullptr;
    SceneObject* obj = CreateObject(tpl.name, scene);
    if (parent) obj->GetTransform().SetParent(parent, false);
    if (tpl.build) tpl.build(*obj);
    obj->GetTransform().SetPosition(position);
    obj->GetTransform().SetRotation(rotation);
    EndConstruction();
    return obj;
}

void Runtime::BeginConstruction() {
    ++constructionDepth_;
}

void Runtime::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    auto list = std::move(toWake_);
    toWake_.clear();
    for (auto& ref : list) {
        if (SceneObject* o = ref.Get()) {
            // Activity may have changed while building; recompute without callbacks first.
            Transform* p = o->GetTransform().Parent();
            o->activeInHierarchy_ = o->activeSelf_ && (!p || p->Object().activeInHierarchy_);
            for (auto& c : o->components_) RefreshWalk(c.get());
        }
    }
    for (auto& ref : list) {
        if (SceneObject* o = ref.Get()) Wake(*o);
    }
}

void Runtime::Wake(SceneObject& o) {
    if (o.awoken_ || !o.activeInHierarchy_ || o.pendingDestroy_) return;
    o.awoken_ = true;
    startWanted_ = true;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->Alive() && c->enabled_ && o.activeInHierarchy_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void Runtime::Destroy(SceneObject* object) {
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    toDestroyObjects_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    toDestroyComponents_.emplace_back(component);
}

void Runtime::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    Transform& t = object->GetTransform();
    if (t.Parent()) return;  // only whole root objects move
    object->SetScene(&scenes_.PersistentScene());
}

void Runtime::DestroyNow(SceneObject& object) {
    auto children = object.GetTransform().Children();
    for (Transform* c : children) DestroyNow(c->Object());
    for (auto& c : object.components_) c->EndLife();
    object.MarkDead();
    object.GetTransform().DetachFromParent();
    for (Transform* c : object.GetTransform().children_) c->parent_ = nullptr;
    object.GetTransform().children_.clear();
    if (Scene* s = object.scene_) {
        auto& objs = s->objects_;
        auto it = std::find_if(objs.begin(), objs.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != objs.end()) {
            std::unique_ptr<SceneObject> keep = std::move(*it);
            objs.erase(it);
        }
    }
}

void Runtime::DestroySceneObjects(Scene& scene) {
    std::vector<SceneObject*> all;
    for (auto& o : scene.objects_) all.push_back(o.get());
    for (SceneObject* o : all) {
        for (auto& c : o->components_) c->EndLife();
    }
    for (SceneObject* o : all) o->MarkDead();
    auto objects = std::move(scene.objects_);
    scene.objects_.clear();
    for (auto& o : objects) {
        o->GetTransform().parent_ = nullptr;
        o->GetTransform().children_.clear();
    }
    objects.clear();
    SweepDead();
}

void Runtime::FlushDestroyed() {
    if (toDestroyObjects_.empty() && toDestroyComponents_.empty()) return;
    while (!toDestroyObjects_.empty() || !toDestroyComponents_.empty()) {
        auto comps = std::move(toDestroyComponents_);
        toDestroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            c->EndLife();
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objs = std::move(toDestroyObjects_);
        toDestroyObjects_.clear();
        for (auto& ref : objs) {
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
        }
    }
    SweepDead();
}

template <class Visit>
bool Runtime::AnyScene(Visit&& visit) const {
    for (const auto& s : scenes_.Loaded()) {
        if (visit(*s)) return true;
    }
    return visit(const_cast<SceneManager&>(scenes_).PersistentScene());
}

SceneObject* Runtime::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    AnyScene([&](const Scene& s) {
        for (auto& o : s.objects_) {
            if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->Name() == name)
                return (found = o.get()) != nullptr;
        }
        return false;
    });
    return found;
}

SceneObject* Runtime::FindWithTag(const std::string& tag) const {
    SceneObject* found = nullptr;
    AnyScene([&](const Scene& s) {
        for (auto& o : s.objects_) {
            if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->Tag() == tag)
                return (found = o.get()) != nullptr;
        }
        return false;
    });
    return found;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    AnyScene([&](const Scene& s) {
        for (auto& o : s.objects_) {
            if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->Tag() == tag) out.push_back(o.get());
        }
        return false;
    });
    return out;
}

int Runtime::ObjectCount() const {
    int n = 0;
    AnyScene([&](const Scene& s) {
        n += static_cast<int>(s.objects_.size());
        return false;
    });
    return n;
}

int Runtime::ActiveObjectCount() const {
    int n = 0;
    AnyScene([&](const Scene& s) {
        for (auto& o : s.objects_) n += o->activeInHierarchy_ && !o->pendingDestroy_ ? 1 : 0;
        return false;
    });
    return n;
}

}  // namespace engine
