#pragma once
// Making, finding and destroying the running engine's scene objects. New objects go to the scene
// being built, else the active scene; the finds see active objects only, in the loaded scenes and
// the persistent scene.
#include <string>
#include <vector>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;
struct Template;

struct Objects {
    static SceneObject* Create(const std::string& name, Scene* scene = nullptr);
    static SceneObject* Instantiate(const Template& tpl, Vec3 position, Quat rotation = Quat::Identity(),
                                    Transform* parent = nullptr);
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    static void DontDestroyOnLoad(SceneObject* object);

    static SceneObject* Find(const std::string& name);
    static SceneObject* FindWithTag(const std::string& tag);
    static std::vector<SceneObject*> FindAllWithTag(const std::string& tag);
    // Every live, active and enabled component of kind T, in registration order.
    template <class T>
    static std::vector<T*> OfType() {
        std::vector<T*> out;
        OfType(out);
        return out;
    }
    // The same into `out` (cleared first), for callers that keep a buffer from frame to frame.
    template <class T>
    static void OfType(std::vector<T*>& out) {
        out.clear();
        VisitLive(
            [](Component* c, void* into) {
                if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(into)->push_back(t);
            },
            &out);
    }

    // Objects made inside a construction scope get Awake only when the outermost scope ends,
    // so a recipe can add all its parts before any of them wakes.
    static void BeginConstruction();
    static void EndConstruction();

private:
    static void VisitLive(void (*visit)(Component*, void*), void* context);
};

}  // namespace engine
