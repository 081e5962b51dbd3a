#pragma once
// A template is a recipe: a named function that builds an object (and its children).
// Creating from a template runs the recipe on a fresh object; the values a scene editor
// would set live in the recipe.
#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
