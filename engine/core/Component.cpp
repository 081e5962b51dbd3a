/*
 * Keeps a component's flags in step with its lifecycle hooks, and ends its tasks and kept handles
 * with it. enabledCalled_ pairs each OnEnable with one OnDisable, whether SetEnabled or EndLife
 * delivers it.
 */
#include "engine/core/Component.hpp"

#include <cstdlib>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

Component::~Component() = default;

void Component::NoObject() const {
    ENGINE_CHECK(owner_, "a component was asked for its object before it was on one (in its constructor?)");
    // The check may only log and return, but this method must not return.
    std::abort();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Runtime::Exists()) Runtime::Current().RefreshWalk(this);
    // awoken_ is tested first, so owner_ is not followed before Awake.
    if (!awoken_ || !owner_->ActiveInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the hook: if OnEnable calls SetEnabled(false), the nested call sees it and
        // delivers OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::SetResting(bool on) {
    if (resting_ == on) return;
    resting_ = on;
    if (Runtime::Exists()) Runtime::Current().RefreshWalk(this);
}

std::uint64_t Component::StartTask(Task task) {
    // Id 0 means the task was not started.
    if (!owner_ || !owner_->ActiveInHierarchy() || pendingDestroy_) return 0;
    tasked_ = true;
    return Runtime::Current().Tasks().Start(*this, std::move(task));
}

void Component::StopTask(std::uint64_t id) {
    Runtime::Current().Tasks().Stop(id);
}

void Component::StopAllTasks() {
    // Every object switched off stops its components' tasks; most never started one.
    if (tasked_ && Runtime::Exists()) Runtime::Current().Tasks().StopAll(*this);
}

int Component::RunningTaskCount() const {
    return Runtime::Current().Tasks().CountFor(*this);
}

void Component::EndLife() {
    if (!Alive()) return;
    if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
    StopAllTasks();
    // Moved out first, so a handle that calls Keep while being disposed cannot disturb this loop.
    auto kept = std::move(kept_);
    kept_.clear();
    for (auto& d : kept) d.Dispose();
    MarkDead();
    if (Runtime::Exists()) Runtime::Current().RefreshWalk(this);
}

}  // namespace engine
