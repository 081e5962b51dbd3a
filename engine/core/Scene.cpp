/*
 * Finds a scene's parentless objects by scanning everything it owns.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        // Inactive objects and those awaiting destruction are included too.
        if (!o->GetTransform().Parent()) out.push_back(o.get());
    }
    return out;
}

}  // namespace engine
