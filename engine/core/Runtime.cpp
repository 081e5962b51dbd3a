#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/automation/Trace.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RuntimeState.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Systems.hpp"

namespace engine {

namespace {
constexpr double kStepSlack = 1e-9;
using Entry = RuntimeState::Entry;
using Slot = RuntimeState::Slot;
using Walked = RuntimeState::Walked;
}  // namespace

Runtime::Runtime()
    : scenes_(*this),
      systems_(std::make_unique<SystemTable>()),
      services_(std::make_unique<ServiceTable>()),
      state_(std::make_unique<RuntimeState>()) {
    // A second runtime would take every system and object from the first: never safe.
    if (!ENGINE_CHECK(!current_, "only one Runtime at a time")) std::abort();
    current_ = this;
    Trace::SetClock(0, 0.0);
}

Runtime::~Runtime() {
    scenes_.UnloadAll();
    FlushDestroyed();
    tasks_.Clear();
    state_->components_.clear();
    state_->toStart_.clear();
    state_->updating_.clear();
    // The systems last, newest first: the objects may have used them to the end.
    while (!state_->owned_.empty()) {
        std::unique_ptr<System> system = std::move(state_->owned_.back());
        state_->owned_.pop_back();
        RemoveSystem(system.get());
        system.reset();
    }
    // What the frame still holds may reach the services as it goes (a frame job's guard).
    state_->frameJobs_.clear();
    state_->addedJobs_.clear();
    state_->cameraSteps_.clear();
    state_->memoryHooks_.clear();
    state_->queue_.clear();
    // The services' state after everything that used it.
    services_->Clear();
    if (current_ == this) current_ = nullptr;
}

void Runtime::TooManyKinds() {
    // Not a check: reporting one asks for a service itself.
    std::fprintf(stderr,
                 "engine check: more kinds of system, service or list than a runtime's table of %zu holds\n",
                 KindTable<void*>::kSlots);
    std::abort();
}

void Runtime::KeepSystem(std::unique_ptr<System> system) {
    state_->owned_.push_back(std::move(system));
}

void Runtime::VisitLiveComponents(void (*visit)(Component*, void*), void* context) const {
    for (const Entry& e : state_->components_) {
        if (!e.token->alive || e.component->pendingDestroy_) continue;
        if (!e.component->IsActiveAndEnabled()) continue;
        visit(e.component, context);
    }
}

void Runtime::Missing() {
    ENGINE_CHECK(current_, "the Runtime was asked for before one was made or after it went");
    std::abort();
}

void Runtime::SetTimePaused(const std::string& reason, bool paused) {
    auto& reasons = state_->pauseReasons_;
    auto it = std::find(reasons.begin(), reasons.end(), reason);
    if (paused && it == reasons.end()) reasons.push_back(reason);
    if (!paused && it != reasons.end()) reasons.erase(it);
}

bool Runtime::TimePaused() const {
    return !state_->pauseReasons_.empty();
}

bool Runtime::TimePausedFor(const std::string& reason) const {
    auto& reasons = state_->pauseReasons_;
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

void Runtime::Post(std::function<void()> fn) {
    std::lock_guard lock(state_->queueMutex_);
    state_->queue_.push_back(std::move(fn));
    state_->posted_.store(true, std::memory_order_release);
}

void Runtime::DrainQueue() {
    // Most frames nothing was posted: no lock then. A post that lands after the flag is read
    // waits for the next frame, as one landing during the drain does.
    if (!state_->posted_.exchange(false, std::memory_order_acq_rel)) return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(state_->queueMutex_);
        work.swap(state_->queue_);
    }
    // Work posted while draining waits for the next frame.
    for (auto& fn : work) fn();
    // The emptied list goes back to the queue when nothing new came meanwhile, so posting
    // allocates nothing once the queue has had its working size.
    work.clear();
    std::lock_guard lock(state_->queueMutex_);
    if (state_->queue_.empty()) state_->queue_.swap(work);
}

void Runtime::SetNetworkReachable(bool on) {
    networkReachable_ = on;
}

void Runtime::CollectMemory() {
    ++collections_;
    for (auto& hook : state_->memoryHooks_) hook();
}

int Runtime::AddMemoryHook(std::function<void()> hook) {
    state_->memoryHooks_.push_back(std::move(hook));
    return static_cast<int>(state_->memoryHooks_.size());
}

int Runtime::AddCameraStep(std::function<void(float)> step) {
    const int id = state_->nextCameraStep_++;
    state_->cameraSteps_.emplace_back(id, std::move(step));
    return id;
}

void Runtime::RemoveCameraStep(int id) {
    if (id == state_->runningCamera_) state_->runningCameraRemoved_ = true;
    for (auto& [sid, fn] : state_->cameraSteps_) {
        if (sid == id) fn = nullptr;
    }
}

void Runtime::StepCameras() {
    auto& steps = state_->cameraSteps_;
    // Moved out while it runs, as frame jobs are: a step may add steps (moving the list) or remove itself.
    bool removed = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].second) {
            std::function<void(float)> fn = std::move(steps[i].second);
            steps[i].second = nullptr;
            state_->runningCamera_ = steps[i].first;
            state_->runningCameraRemoved_ = false;
            fn(delta_);
            state_->runningCamera_ = 0;
            if (!state_->runningCameraRemoved_) steps[i].second = std::move(fn);
        }
        removed = removed || !steps[i].second;
    }
    if (removed) std::erase_if(steps, [](const auto& s) { return !s.second; });
}

int Runtime::AddFrameJob(std::function<bool()> job) {
    const int id = state_->nextFrameJob_++;
    // A job added by a job waits aside until the walk is over: the list must not move under the
    // job that is running.
    (state_->runningJobs_ ? state_->addedJobs_ : state_->frameJobs_).emplace_back(id, std::move(job));
    return id;
}

void Runtime::RemoveFrameJob(int id) {
    // The running job is let go once it returns, never while it runs.
    if (id == state_->runningJob_) {
        state_->runningJobRemoved_ = true;
        return;
    }
    for (auto* list : {&state_->frameJobs_, &state_->addedJobs_}) {
        for (auto& [jid, fn] : *list) {
            if (jid == id) fn = nullptr;
        }
    }
}

void Runtime::RunFrameJobs() {
    auto& jobs = state_->frameJobs_;
    const size_t n = jobs.size();
    state_->runningJobs_ = true;
    for (size_t i = 0; i < n; ++i) {
        auto& [id, fn] = jobs[i];
        if (!fn) continue;
        state_->runningJob_ = id;
        state_->runningJobRemoved_ = false;
        const bool again = fn();
        state_->runningJob_ = 0;
        if (!again || state_->runningJobRemoved_) fn = nullptr;
    }
    state_->runningJobs_ = false;
    std::erase_if(jobs, [](const auto& j) { return !j.second; });
    auto& added = state_->addedJobs_;
    if (added.empty()) return;
    for (auto& job : added) {
        if (job.second) jobs.push_back(std::move(job));
    }
    added.clear();
}

void Runtime::AddSystem(System* system) {
    auto& systems = state_->systems_;
    if (!ENGINE_CHECK(!inFrame_, "a system was added during a frame; add systems between frames")) return;
    const bool known = std::find(systems.begin(), systems.end(), system) != systems.end();
    if (!ENGINE_CHECK(!known, "a system was added twice")) return;
    systems.push_back(system);
}

void Runtime::RemoveSystem(System* system) {
    auto& systems = state_->systems_;
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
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
    auto& systems = state_->systems_;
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
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->BeginFrame();    // 3. scripts
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->ProcessInput();  // 4. input, UI, touch
    accumulator_ += dt;                                                      // 5. fixed steps: physics
    while (accumulator_ + kStepSlack >= kFixedDelta) {
        accumulator_ -= kFixedDelta;
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep(kFixedDelta);
    }
    if (accumulator_ < 0) accumulator_ = 0;
    // 6. Start, then 7. Update. Components made during these start next frame, and neither they
    // nor those made by a Start update this frame.
    const std::uint64_t updating = state_->nextOrder_;
    StartComponents(state_->toStart_.size());
    UpdateComponents(updating);
    tasks_.Tick();   // 8. coroutines resume
    StepCameras();   // 9. the camera follows what 6-8 moved
    RunFrameJobs();  // 10. frame jobs (pool preloads, the ad network)
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->LateUpdate();  // 11. UI layout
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
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Draw(alpha);  // 13. drawing
    inFrame_ = false;
}

void Runtime::StartComponents(size_t count) {
    auto& toStart = state_->toStart_;
    // Without a change since the last walk began, every component that walk passed over is still
    // not ready, and those registered since set the flag.
    if (!state_->startWanted_) return;
    state_->startWanted_ = false;
    bool any = false;
    for (size_t i = 0; i < count && i < toStart.size(); ++i) {
        const Slot s = toStart[i];
        Component* c = s.component;
        if (!s.token->alive || c->pendingDestroy_ || c->started_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        c->started_ = true;
        any = true;
        c->Start();
    }
    if (any) std::erase_if(toStart, [](const Slot& s) { return s.token->alive && s.component->started_; });
}

void Runtime::UpdateComponents(std::uint64_t before) {
    auto& updating = state_->updating_;
    // The walk holds exactly the components that are alive, enabled, on an active object and not
    // resting, in registration order, so only Start and Destroy are left to check. After an Update
    // that changed the walk (a component switched on or off, one registered or gone), it goes on
    // from the first component registered after the one it just updated, as a walk over every
    // component would.
    std::uint64_t seen = state_->walkChanges_;
    for (size_t i = 0; i < updating.size();) {
        const Walked w = updating[i];
        if (w.order >= before) break;
        Component* c = w.component;
        if (c->pendingDestroy_ || !c->started_) {
            ++i;
            continue;
        }
        c->Update();
        if (state_->walkChanges_ != seen) {
            seen = state_->walkChanges_;
            i = static_cast<size_t>(
                std::upper_bound(updating.begin(), updating.end(), w.order,
                                 [](std::uint64_t o, const Walked& x) { return o < x.order; }) -
                updating.begin());
        } else if (!c->updates_) {
            // The class does not override Update: never walked again.
            c->walked_ = false;
            updating.erase(updating.begin() + static_cast<std::ptrdiff_t>(i));
            seen = ++state_->walkChanges_;
        } else {
            ++i;
        }
    }
}

void Runtime::RefreshWalk(Component* c) {
    auto& updating = state_->updating_;
    state_->startWanted_ = true;
    ++componentChanges_;
    if (c->order_ == 0) return;
    const bool wanted =
        c->Alive() && c->updates_ && !c->resting_ && c->enabled_ && c->owner_->activeInHierarchy_;
    if (wanted == c->walked_) return;
    const std::uint64_t order = c->order_;
    auto at = std::lower_bound(updating.begin(), updating.end(), order,
                               [](const Walked& x, std::uint64_t o) { return x.order < o; });
    if (wanted) {
        updating.insert(at, Walked{c, order});
    } else if (at != updating.end() && at->order == order) {
        updating.erase(at);
    }
    c->walked_ = wanted;
    ++state_->walkChanges_;
}

void Runtime::NotifyApplicationPause(bool paused) {
    if (quitDone_) return;
    for (size_t i = 0; i < state_->components_.size(); ++i) {
        Entry e = state_->components_[i];
        if (e.token->alive && e.component->awoken_) e.component->OnApplicationPause(paused);
    }
}

void Runtime::DeliverQuit() {
    for (size_t i = 0; i < state_->components_.size(); ++i) {
        Entry e = state_->components_[i];
        if (e.token->alive && e.component->awoken_) e.component->OnApplicationQuit();
    }
    Trace::Emit("quit");
    quitDone_ = true;
}

void Runtime::RegisterComponent(Component* c) {
    c->order_ = state_->nextOrder_++;
    state_->components_.push_back({c, c->Token()});
    state_->toStart_.push_back({c, state_->components_.back().token.get()});
    // Room for every component in the walk, made here with the component: switching one on in a
    // frame of play then never allocates.
    if (state_->updating_.capacity() < state_->components_.size())
        state_->updating_.reserve(2 * state_->components_.size());
    RefreshWalk(c);
}

void Runtime::SweepDead() {
    // The lists first: their tokens are kept alive by the entries.
    std::erase_if(state_->toStart_, [](const Slot& s) { return !s.token->alive; });
    std::erase_if(state_->components_, [](const Entry& e) { return !e.token->alive; });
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
        state_->toWake_.emplace_back(obj);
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
    auto list = std::move(state_->toWake_);
    state_->toWake_.clear();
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
    state_->startWanted_ = true;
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
    state_->toDestroyObjects_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    ++componentChanges_;
    state_->toDestroyComponents_.emplace_back(component);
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
    if (state_->toDestroyObjects_.empty() && state_->toDestroyComponents_.empty()) return;
    while (!state_->toDestroyObjects_.empty() || !state_->toDestroyComponents_.empty()) {
        auto comps = std::move(state_->toDestroyComponents_);
        state_->toDestroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            c->EndLife();
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        auto objs = std::move(state_->toDestroyObjects_);
        state_->toDestroyObjects_.clear();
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
