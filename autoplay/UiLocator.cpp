/*
 * Walks the visible root canvases in draw order and searches each one's object tree by name.
 */
#include "autoplay/UiLocator.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UISystem.hpp"

namespace Tarvel::Autoplay {

namespace {
// Depth first, parent before children: the first match in a tree wins, and an object turned down
// here hides everything below it.
engine::SceneObject* Search(engine::SceneObject& o, const std::string& name) {
    if (!o.ActiveInHierarchy() || o.PendingDestroy()) return nullptr;
    // Applies to nested canvases too; an object without a canvas passes.
    if (auto* c = o.GetComponent<engine::Canvas>(); c && (!c->Enabled() || !c->BlocksRaycasts()))
        return nullptr;
    if (o.Name() == name) return &o;
    for (engine::Transform* t : o.GetTransform().Children()) {
        if (engine::SceneObject* hit = Search(t->Object(), name)) return hit;
    }
    return nullptr;
}
}  // namespace

engine::SceneObject* FindVisibleUi(const std::string& name) {
    engine::SceneObject* found = nullptr;
    for (engine::Canvas* c : engine::Canvas::RootsInDrawOrder()) {
        if (!c->Visible()) continue;
        // No early exit: a match on a later canvas, drawn on top, replaces an earlier one.
        if (engine::SceneObject* hit = Search(c->Object(), name)) found = hit;
    }
    return found;
}

bool UiCentre(const engine::SceneObject& object, engine::Vec2* topLeftPx) {
    return engine::UISystem::ScreenCentreOf(object, topLeftPx);
}

}  // namespace Tarvel::Autoplay
