/*
 * Hands each call to the current Runtime, which holds all the state, so one must exist first.
 */
#include "engine/core/Objects.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

SceneObject* Objects::Create(const std::string& name, Scene* scene) {
    return Runtime::Current().CreateObject(name, scene);
}

// Position and rotation are set after the recipe has run, so they override its own.
SceneObject* Objects::Instantiate(const Template& tpl, Vec3 position, Quat rotation, Transform* parent) {
    return Runtime::Current().Instantiate(tpl, position, rotation, parent);
}

// Only marks and queues the object; the next flush destroys it, children first.
void Objects::Destroy(SceneObject* object) {
    Runtime::Current().Destroy(object);
}

void Objects::Destroy(Component* component) {
    Runtime::Current().Destroy(component);
}

// A null or parented object stays where it is.
void Objects::DontDestroyOnLoad(SceneObject* object) {
    Runtime::Current().DontDestroyOnLoad(object);
}

SceneObject* Objects::Find(const std::string& name) {
    return Runtime::Current().Find(name);
}

SceneObject* Objects::FindWithTag(const std::string& tag) {
    return Runtime::Current().FindWithTag(tag);
}

std::vector<SceneObject*> Objects::FindAllWithTag(const std::string& tag) {
    return Runtime::Current().FindAllWithTag(tag);
}

void Objects::BeginConstruction() {
    Runtime::Current().BeginConstruction();
}

// At depth 0, activity is recomputed for the waiting objects before the first wakes.
void Objects::EndConstruction() {
    Runtime::Current().EndConstruction();
}

void Objects::VisitLive(void (*visit)(Component*, void*), void* context) {
    Runtime::Current().VisitLiveComponents(visit, context);
}

}  // namespace engine
