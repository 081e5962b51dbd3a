#pragma once
// What the runtime keeps to run its frames: the systems, the component lists and the update walk,
// the objects waiting to wake or to go, the camera steps, frame jobs, memory hooks and the posted
// work. Only the runtime's own files include it, so a change here rebuilds them alone, not every
// file that calls the runtime.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/System.hpp"

namespace engine {

struct RuntimeState {
    struct Entry {
        Component* component;
        std::shared_ptr<LifeToken> token;
    };
    // A component in a per-frame list. The token is the one its Entry holds: every list drops a
    // component in the same sweep that drops its Entry, so the raw pointer never outlives it.
    struct Slot {
        Component* component;
        const LifeToken* token;
    };
    // A component in the update walk. It leaves the walk the moment it ends, so the walk never
    // meets a component that is gone.
    struct Walked {
        Component* component;
        std::uint64_t order;  // its registration number
    };

    std::vector<System*> systems_;
    std::vector<std::unique_ptr<System>> owned_;  // in the order handed over
    std::vector<Entry> components_;
    std::vector<Slot> toStart_;  // not started yet, in registration order
    // Set by every change that can make a component ready to start (registered, woken, enabled,
    // its object activated); the start walk runs only after one. Idle pooled objects sit in
    // toStart_ for ever, and walking them every frame costs cache misses for nothing.
    bool startWanted_ = true;
    // Enabled, on an active object and may override Update, in registration order. Only these are
    // walked: idle pooled objects stay off the per-frame walk.
    std::vector<Walked> updating_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t walkChanges_ = 0;  // counts changes to updating_, so the walk knows to find its place
    std::vector<Ref<SceneObject>> toDestroyObjects_;
    std::vector<Ref<Component>> toDestroyComponents_;
    std::vector<Ref<SceneObject>> toWake_;

    std::vector<std::string> pauseReasons_;
    std::vector<std::function<void()>> memoryHooks_;

    std::vector<std::pair<int, std::function<void(float)>>> cameraSteps_;
    int nextCameraStep_ = 1;
    int runningCamera_ = 0;  // the camera step being called, 0 between them
    bool runningCameraRemoved_ = false;
    std::vector<std::pair<int, std::function<bool()>>> frameJobs_;
    std::vector<std::pair<int, std::function<bool()>>> addedJobs_;  // by jobs, while they run
    bool runningJobs_ = false;

    int nextFrameJob_ = 1;
    int runningJob_ = 0;  // the frame job being called, 0 between them
    bool runningJobRemoved_ = false;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::atomic<bool> posted_{false};  // set by Post, taken by DrainQueue
};

}  // namespace engine
