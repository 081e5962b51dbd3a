#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
// The live canvases, listed with the runtime in creation order; none without one.
const std::vector<Canvas*>& Listed() {
    static const std::vector<Canvas*> none;
    return Runtime::Exists() ? Runtime::Current().Instances<Canvas>() : none;
}
// Numbers the canvases made in the current runtime, in creation order.
struct Sequence {
    unsigned long long last = 0;
};
unsigned long long NextSequence() {
    return Runtime::Exists() ? ++Services::Get<Sequence>().last : 0;
}

// The listed canvases that are modal, in no order, also with the runtime: TopModal is asked
// several times a frame and only these can answer it.
struct ModalCanvases;
std::vector<Canvas*>& ModalListed() {
    return Runtime::Current().Instances<Canvas, ModalCanvases>();
}
}  // namespace

Canvas::Canvas() : sequence_(NextSequence()) {
    AddKindBits(ui_kind::kCanvas);
    if (Runtime::Exists()) {
        Runtime::Current().Instances<Canvas>().push_back(this);
        listed_ = true;
    }
}

Canvas::~Canvas() {
    if (!Runtime::Exists()) return;
    if (modal_ && listed_) std::erase(ModalListed(), this);
    std::erase(Runtime::Current().Instances<Canvas>(), this);
}

void Canvas::SetModal(bool modal) {
    if (modal == modal_) return;
    modal_ = modal;
    if (!listed_ || !Runtime::Exists()) return;
    if (modal) {
        ModalListed().push_back(this);
    } else {
        std::erase(ModalListed(), this);
    }
}

void Canvas::SetAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

bool Canvas::HandleBack() {
    if (!backHandler_) return false;
    const auto handler = backHandler_;
    handler();
    return true;
}

bool Canvas::IsRoot() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        // By kind bit, as Visible does: TopModal asks this of every listed canvas several times a frame.
        if (ui_kind::First<const Canvas>(t->Object(), ui_kind::kCanvas)) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->Object().GetComponent<Canvas>()) root = c;
    }
    return root;
}

bool Canvas::Visible() const {
    if (!IsActiveAndEnabled()) return false;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        // By kind bit, not GetComponent: visibility walks up the tree every frame, and a failing
        // dynamic_cast on each component on the way costs far more.
        if (const Canvas* c = ui_kind::First<const Canvas>(t->Object(), ui_kind::kCanvas); c && !c->Enabled())
            return false;
    }
    return true;
}

float Canvas::ScaleFor(Vec2 screenPx) {
    if (screenPx.x <= 0 || screenPx.y <= 0) return 1.0f;
    // The reference area turns with the screen: 1080 across the shorter side, 1920 along the
    // longer, so a sideways phone keeps the upright one's sizes instead of shrinking to its height.
    if (screenPx.x > screenPx.y) return std::min(screenPx.x / kReferenceHeight, screenPx.y / kReferenceWidth);
    return std::min(screenPx.x / kReferenceWidth, screenPx.y / kReferenceHeight);
}

float Canvas::ScaleFactor() {
    return ScaleFor(Screen::Size());
}

Vec2 Canvas::CanvasSize() {
    const Vec2 s = Screen::Size();
    const float k = ScaleFor(s);
    return {s.x / k, s.y / k};
}

UiRect Canvas::ToScreen(const UiRect& r) {
    const Vec2 s = Screen::Size();
    const float k = ScaleFor(s);
    return {r.x * k, s.y - (r.y + r.h) * k, r.w * k, r.h * k};
}

Vec2 Canvas::ToCanvasPoint(Vec2 p) {
    const Vec2 s = Screen::Size();
    const float k = ScaleFor(s);
    return {p.x / k, (s.y - p.y) / k};
}

const std::vector<Canvas*>& Canvas::All() {
    return Listed();
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
    std::vector<Canvas*> roots;
    RootsInDrawOrder(roots);
    return roots;
}

void Canvas::RootsInDrawOrder(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : Listed()) {
        if (c->Alive() && c->IsRoot()) roots.push_back(c);
    }
    // Sequences are unique, so the order is total and a plain sort (no heap buffer) is enough.
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder_ != b->sortOrder_) return a->sortOrder_ < b->sortOrder_;
        return a->sequence_ < b->sequence_;
    });
}

Canvas* Canvas::TopModal() {
    Canvas* top = nullptr;
    if (!Runtime::Exists()) return nullptr;
    for (Canvas* c : ModalListed()) {
        // The cheap test first: most listed canvases are panels hidden by switching them off.
        if (!c->Alive() || !c->IsActiveAndEnabled() || !c->IsRoot() || !c->Visible()) continue;
        if (!top || c->sortOrder_ > top->sortOrder_ ||
            (c->sortOrder_ == top->sortOrder_ && c->sequence_ > top->sequence_))
            top = c;
    }
    return top;
}

}  // namespace engine
