/*
 * Makes a new block under the pool's parent, starting at the parent's position. The parent is
 * looked up on each call, and null is returned if it or the template is absent.
 */
#include "core/BlockPool.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

BlockPool::BlockPool(engine::Transform& parentTr, engine::Template tpl)
    : _parentTr(&parentTr.Object()), _template(std::move(tpl)) {}

BlockController* BlockPool::CreateInstance() {
    engine::SceneObject* parent = _parentTr.Get();
    if (!parent || !_template) return nullptr;
    engine::SceneObject* o = Spawn(_template, parent->GetTransform().Position(), &parent->GetTransform());
    auto* block = o->GetComponent<BlockController>();
    if (!block) {
        engine::Log::Warn("BlockPool: template '" + _template.name + "' has no BlockController");
        // An object without the controller cannot be pooled, so it is destroyed rather than left
        // in the scene.
        engine::Runtime::Current().Destroy(o);
    }
    return block;
}

}  // namespace Tarvel
