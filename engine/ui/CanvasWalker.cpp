#include "engine/ui/CanvasWalker.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

struct Walk {
    Canvas* root;
    std::vector<UiDrawItem>& out;

    void Visit(const SceneObject& obj, const RectTransform::Geometry& g, float alpha, bool blocks,
               bool clipped, UiRect clip) {
        const UiRect px = Canvas::ToScreen(g.InCanvas());
        // One pass over the components by kind bits: the first canvas and mask not being
        // destroyed (as GetComponent finds them), and whether any graphic is there at all.
        Canvas* c = nullptr;
        RectMask* m = nullptr;
        std::uint8_t kinds = 0;
        for (const auto& comp : obj.Components()) {
            const std::uint8_t k = comp->KindBits();
            kinds |= k;
            if (comp->PendingDestroy()) continue;
            if (!c && (k & ui_kind::kCanvas)) c = static_cast<Canvas*>(comp.get());
            if (!m && (k & ui_kind::kRectMask)) m = static_cast<RectMask*>(comp.get());
        }
        if (c && c != root) {
            if (!c->Enabled()) return;
            alpha *= c->Alpha();
            blocks = blocks && c->BlocksRaycasts();
        }
        if (m && m->Enabled()) {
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
            if (!co.ActiveSelf() || co.PendingDestroy()) continue;
            Visit(co, RectTransform::Child(g, co), alpha, blocks, clipped, clip);
        }
    }
};

}  // namespace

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
    out.clear();
    Canvas::RootsInDrawOrder(roots);
    for (Canvas* c : roots) CollectCanvas(*c, out);
}

}  // namespace engine
