#pragma once
// Remembers the component of type T last found on an object, for code that asks the same object
// every frame: GetComponent walks the object's components through dynamic_cast each time. A
// destroyed (or destroying) component, another object, or none found yet means a fresh look-up.
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

template <class T>
class ComponentCache {
public:
    T* Of(const SceneObject& object) {
        if (object_.Get() == &object) {
            if (T* found = found_.Get(); found && !found->PendingDestroy()) return found;
        }
        object_ = Ref<const SceneObject>(&object);
        T* found = object.GetComponent<T>();
        found_ = Ref<T>(found);
        return found;
    }

private:
    Ref<const SceneObject> object_;
    Ref<T> found_;
};

}  // namespace engine
