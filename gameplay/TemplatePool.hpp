#pragma once
// A pool of one component type whose new instances are made from a template under the pool's
// parent, with the creation traced as `spawn`. The block and point pools are this with their own
// component; a template that builds no such component is refused with a warning.
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/rx/ObjectPool.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

template <class T>
class TemplatePool : public engine::ObjectPool<T> {
public:
    // `tpl` must build an object carrying a T; `pool` and `component` name them in the warning.
    TemplatePool(engine::Transform& parentTr, engine::Template tpl, std::string pool, std::string component)
        : _parentTr(&parentTr.Object()),
          _template(std::move(tpl)),
          _pool(std::move(pool)),
          _component(std::move(component)) {}

protected:
    T* CreateInstance() override {
        engine::SceneObject* parent = _parentTr.Get();
        if (!parent || !_template) return nullptr;
        engine::SceneObject* o = Spawn(_template, parent->GetTransform().Position(), &parent->GetTransform());
        auto* made = o->GetComponent<T>();
        if (!made) {
            engine::Log::Warn(_pool + ": template '" + _template.name + "' has no " + _component);
            engine::Objects::Destroy(o);
        }
        return made;
    }

private:
    // Held weakly: a pool that outlives its scene makes nothing rather than touch a dead parent.
    engine::Ref<engine::SceneObject> _parentTr;
    engine::Template _template;
    std::string _pool, _component;
};

}  // namespace Tarvel
