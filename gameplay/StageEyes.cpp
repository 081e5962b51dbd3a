/*
 * Makes one pass over the ball's scene, sorting the other live objects by their enabled trigger
 * colliders: circles compete for lowest and highest, boxes are listed as blocks.
 */
#include "gameplay/StageEyes.hpp"

#include <limits>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"

namespace Tarvel {

namespace {
template <class C>
bool HasTrigger(const engine::SceneObject& o) {
    const auto* c = o.GetComponent<C>();
    return c && c->IsTrigger() && c->IsActiveAndEnabled();
}
}  // namespace

bool LookAtStage(const engine::SceneObject& ball, PlayView& view) {
    // Cleared before the early returns, so a failed look never leaves blocks from an earlier one;
    // anchor and target do keep their old values then.
    view.blocks.clear();
    if (!SeeCircle(ball, &view.ball)) return false;
    const engine::Scene* scene = ball.GetScene();
    if (!scene) return false;
    SeenCircle low{}, high{};
    float lowY = std::numeric_limits<float>::infinity();
    float highY = -std::numeric_limits<float>::infinity();
    int rings = 0;
    for (const auto& object : scene->Objects()) {
        const engine::SceneObject& o = *object;
        if (&o == &ball || !o.ActiveInHierarchy() || o.PendingDestroy()) continue;
        if (HasTrigger<engine::CircleCollider2D>(o)) {
            SeenCircle ring;
            SeeCircle(o, &ring);
            ++rings;
            // The infinite start values let the first ring take both places. Rings at heights 0, 4
            // and 2 give low 0 and high 4; the third only adds to the count.
            if (ring.centre.y < lowY) lowY = ring.centre.y, low = ring;
            if (ring.centre.y > highY) highY = ring.centre.y, high = ring;
        } else if (HasTrigger<engine::BoxCollider2D>(o)) {
            SeenBox box;
            SeeBox(o, &box);
            view.blocks.push_back(box);
        }
    }
    if (rings < 2) return false;
    view.anchor = low.centre;
    view.target = high;
    return true;
}

}  // namespace Tarvel
