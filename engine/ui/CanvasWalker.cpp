/*
 * Turns the canvas hierarchy into screen rects, either as a flat list to paint or as the answer to
 * which graphic lies under a point. Both paths order the root canvases, resolve each root's
 * geometry and recurse from parent to child, passing the clip (and, when collecting, opacity and
 * raycast blocking) by value so that one sibling's changes never reach the next. The two
 * recursions must agree on what is skipped and what is clipped, so a rule changed in one has to
 * change in the other.
 */
#include "engine/ui/CanvasWalker.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

// One pass over an object's components by kind bits: the first canvas and mask not being destroyed
// (as GetComponent finds them), and whether any graphic is there at all.
struct UiParts {
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    // Bits of all components, even those being destroyed, so a graphic bit only means the
    // component loop is worth running; that loop tests each graphic itself.
    std::uint8_t kinds = 0;

    static UiParts Of(const SceneObject& obj) {
        UiParts parts;
        for (const auto& comp : obj.Components()) {
            const std::uint8_t k = comp->KindBits();
            parts.kinds |= k;
            if (comp->PendingDestroy()) continue;
            // The cast is unchecked: it relies on this bit being set by Canvas alone.
            if (!parts.canvas && (k & ui_kind::kCanvas)) parts.canvas = static_cast<Canvas*>(comp.get());
            if (!parts.mask && (k & ui_kind::kRectMask)) parts.mask = static_cast<RectMask*>(comp.get());
        }
        return parts;
    }
};

struct Walk {
    Canvas* root;
    std::vector<UiDrawItem>& out;

    // Lists the object's own graphics before its children's, so later items paint over earlier
    // ones.
    void Visit(const SceneObject& obj, const RectTransform::Geometry& g, float alpha, bool blocks,
               bool clipped, UiRect clip) {
        const UiRect px = Canvas::ToScreen(g.InCanvas());
        const auto [c, m, kinds] = UiParts::Of(obj);
        // The root's opacity and blocking already came in from CollectCanvas; counting them again
        // would turn an opacity of 0.5 into 0.25.
        if (c && c != root) {
            if (!c->Enabled()) return;
            alpha *= c->Alpha();
            blocks = blocks && c->BlocksRaycasts();
        }
        if (m && m->Enabled()) {
            // The outermost mask takes its rect as it is, because the clip passed in is still
            // empty; deeper masks can only narrow it. This runs before the graphics are listed, so
            // a mask also clips its own object.
            clip = clipped ? clip.Intersect(px) : px;
            clipped = true;
        }
        if (kinds & ui_kind::kGraphic) {
            for (const auto& comp : obj.Components()) {
                if (!(comp->KindBits() & ui_kind::kGraphic)) continue;
                auto* gr = static_cast<Graphic*>(comp.get());
                if (!gr->Enabled() || !gr->Alive()) continue;
                out.push_back({gr, px, alpha, root, blocks, clipped, clip});
            }
        }
        for (Transform* child : obj.GetTransform().Children()) {
            const SceneObject& co = child->Object();
            // ActiveSelf is enough here, since the walk only comes down through active parents.
            if (!co.ActiveSelf() || co.PendingDestroy()) continue;
            Visit(co, RectTransform::Child(g, co), alpha, blocks, clipped, clip);
        }
    }
};

// Collect's list read from its end: a subtree whose canvases do not block raycasts is left out
// whole, as every item under it would be skipped.
struct Hit {
    Canvas* root;
    Vec2 p;

    Graphic* Visit(const SceneObject& obj, const RectTransform::Geometry& g, bool clipped, UiRect clip) {
        const auto [c, m, kinds] = UiParts::Of(obj);
        if (c && c != root && (!c->Enabled() || !c->BlocksRaycasts())) return nullptr;
        const bool masks = m && m->Enabled();
        // The screen rect is worked out only where a mask or a graphic will use it; plain grouping
        // objects skip the conversion.
        const UiRect px = (masks || (kinds & ui_kind::kGraphic)) ? Canvas::ToScreen(g.InCanvas()) : UiRect{};
        if (masks) {
            clip = clipped ? clip.Intersect(px) : px;
            clipped = true;
        }
        const auto& children = obj.GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const SceneObject& co = (*it)->Object();
            if (!co.ActiveSelf() || co.PendingDestroy()) continue;
            if (Graphic* hit = Visit(co, RectTransform::Child(g, co), clipped, clip)) return hit;
        }
        if (!(kinds & ui_kind::kGraphic)) return nullptr;
        // Checked after the children, which got the same or a narrower clip and made this test for
        // themselves.
        if (clipped && !clip.Contains(p)) return nullptr;
        const auto& comps = obj.Components();
        for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
            if (!((*it)->KindBits() & ui_kind::kGraphic)) continue;
            auto* gr = static_cast<Graphic*>(it->get());
            if (!gr->Enabled() || !gr->Alive() || !gr->raycastTarget) continue;
            if (gr->HitTest(px, p)) return gr;
        }
        return nullptr;
    }
};

}  // namespace

Graphic* CanvasWalker::HitTest(Vec2 p, const Canvas* only, std::vector<Canvas*>& roots) {
    Canvas::RootsInDrawOrder(roots);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas& root = **it;
        if (only && &root != only) continue;
        if (!root.Visible() || !root.BlocksRaycasts()) continue;
        auto g = RectTransform::Resolve(root.Object());
        if (!g) continue;
        Hit h{&root, p};
        if (Graphic* hit = h.Visit(root.Object(), *g, false, {})) return hit;
    }
    return nullptr;
}

// Appends without clearing, so Collect can chain several roots into one list.
void CanvasWalker::CollectCanvas(Canvas& root, std::vector<UiDrawItem>& out) {
    if (!root.Visible()) return;
    auto g = RectTransform::Resolve(root.Object());
    if (!g) return;
    Walk w{&root, out};
    w.Visit(root.Object(), *g, root.Alpha(), root.BlocksRaycasts(), false, {});
}

std::vector<UiDrawItem> CanvasWalker::Collect() {
    std::vector<UiDrawItem> out;
    std::vector<Canvas*> roots;
    Collect(out, roots);
    return out;
}

void CanvasWalker::Collect(std::vector<UiDrawItem>& out, std::vector<Canvas*>& roots) {
    // Cleared here because CollectCanvas only adds to the list.
    out.clear();
    Canvas::RootsInDrawOrder(roots);
    for (Canvas* c : roots) CollectCanvas(*c, out);
}

}  // namespace engine
