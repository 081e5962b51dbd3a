/*
 * Forwards each call to the runtime that is current at that moment and keeps no state of its own.
 * Ids for frame jobs and camera steps therefore belong to the runtime that gave them, and have to
 * be handed back while that same one is current.
 */
#include "engine/core/Application.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

void Application::Quit() {
    Runtime::Current().Quit();
}

bool Application::QuitRequested() {
    return Runtime::Current().QuitRequested();
}

void Application::Post(std::function<void()> fn) {
    Runtime::Current().Post(std::move(fn));
}

bool Application::NetworkReachable() {
    return Runtime::Current().NetworkReachable();
}

void Application::SetNetworkReachable(bool on) {
    Runtime::Current().SetNetworkReachable(on);
}

void Application::CollectMemory() {
    Runtime::Current().CollectMemory();
}

int Application::AddFrameJob(std::function<bool()> job) {
    return Runtime::Current().AddFrameJob(std::move(job));
}

void Application::RemoveFrameJob(int id) {
    Runtime::Current().RemoveFrameJob(id);
}

int Application::AddCameraStep(std::function<void(float)> step) {
    return Runtime::Current().AddCameraStep(std::move(step));
}

void Application::RemoveCameraStep(int id) {
    Runtime::Current().RemoveCameraStep(id);
}

}  // namespace engine
