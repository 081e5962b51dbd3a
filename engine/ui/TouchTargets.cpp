/*
 * Walks the root canvases and reports the buttons and labels shown at the moment of the call, as
 * lists or as one JSON text. Buttons and Labels share EachShown, which visits enabled components
 * that pass Shown, and then apply their own tests. Nothing is kept between calls.
 */
#include "engine/ui/TouchTargets.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

// Shown: active, and every canvas on the way up enabled, none of them faded out.
bool Shown(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    bool underCanvas = false;
    // Starts at the object itself, so its own canvas counts. Alphas are tested one by one, not
    // multiplied: two nested canvases at 0.05 each still pass.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (const Canvas* c = t->Object().GetComponent<Canvas>()) {
            if (!c->Enabled() || c->Alpha() <= 0.01f) return false;
            underCanvas = true;
        }
    }
    return underCanvas;
}

template <class T, class Fn>
void EachShown(Fn fn) {
    for (Canvas* canvas : Canvas::All()) {
        // Starting from nested canvases as well would report what lies under them twice.
        if (!canvas->Alive() || !canvas->IsRoot()) continue;
        for (T* c : canvas->Object().GetComponentsInChildren<T>(false))
            if (c->Enabled() && Shown(c->Object())) fn(*c);
    }
}

}  // namespace

std::vector<TouchTargets::Target> TouchTargets::Buttons() {
    std::vector<Target> out;
    EachShown<Button>([&](Button& b) {
        if (!b.Interactable()) return;
        // A button without a RectTransform, or whose rect cannot be worked out, is left out.
        if (auto rect = b.Object().GetComponent<RectTransform>()
                            ? b.Object().GetComponent<RectTransform>()->ScreenRect()
                            : std::nullopt)
            out.push_back({b.Object().Name(), *rect});
    });
    return out;
}

std::vector<TouchTargets::Label> TouchTargets::Labels() {
    std::vector<Label> out;
    EachShown<Text>([&](Text& t) {
        if (t.GetText().empty() || t.Opacity() <= 0.01f) return;
        auto g = RectTransform::Resolve(t.Object());
        if (!g) return;
        // Size 48 under a vertical scale of 0.5 and a canvas factor of 2 gives 48 pixels.
        out.push_back({t.Object().Name(), t.GetText(), t.fontSize * g->scale.y * Canvas::ScaleFactor()});
    });
    return out;
}

std::string TouchTargets::Json() {
    nlohmann::json j;
    const Vec2 screen = Screen::Size();
    j["screen"] = {screen.x, screen.y};
    // Set before the loop so that the key is there, as an empty array, when no button is shown.
    j["buttons"] = nlohmann::json::array();
    for (const Target& t : Buttons())
        j["buttons"].push_back(
            {{"name", t.name}, {"x", t.rect.x}, {"y", t.rect.y}, {"w", t.rect.w}, {"h", t.rect.h}});
    j["labels"] = nlohmann::json::array();
    for (const Label& l : Labels())
        j["labels"].push_back({{"name", l.name}, {"text", l.text}, {"px", l.fontPx}});
    return j.dump();
}

}  // namespace engine
