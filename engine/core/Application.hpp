#pragma once
// The running engine's application services: quitting, work posted to the main thread, network
// reachability, memory collection, and the jobs and camera steps run once a frame.
#include <functional>

#include "engine/core/HasRuntime.hpp"

namespace engine {

struct Application {
    static void Quit();
    static bool QuitRequested();
    // Anything, from any thread, may post; the queue drains at the start of each frame.
    static void Post(std::function<void()> fn);

    static bool NetworkReachable();
    static void SetNetworkReachable(bool on);

    // A full memory collection: drops caches held by subsystems that registered a hook.
    static void CollectMemory();

    // A job runs once per frame after the camera until it returns false (or is removed).
    static int AddFrameJob(std::function<bool()> job);
    static void RemoveFrameJob(int id);
    // The camera's slot: once per frame after the tasks, with the frame's delta, until removed.
    static int AddCameraStep(std::function<void(float)> step);
    static void RemoveCameraStep(int id);
};

}  // namespace engine
