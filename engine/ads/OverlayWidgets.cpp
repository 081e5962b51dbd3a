/*
 * Builds the objects the overlay views are made of. MakeCanvas creates a root in the persistent
 * scene, and the panel, label and button builders hang children under a given parent through
 * Child, each adding a RectTransform before its graphic. EnsureView keeps one view holder per name
 * in a registry fetched from Services.
 */
#include "engine/ads/OverlayWidgets.hpp"

#include <map>
#include <utility>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Services.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

SceneObject* Child(SceneObject* parent, const std::string& name) {
    SceneObject* obj = Objects::Create(name, &Scenes().PersistentScene());
    obj->GetTransform().SetParent(&parent->GetTransform(), false);
    return obj;
}

// The overlays' holders in this runtime, by name.
struct Views {
    std::map<std::string, Ref<SceneObject>, std::less<>> byName;
};

}  // namespace

void OverlayWidgets::EnsureView(const std::string& name, void (*addView)(SceneObject& holder)) {
    if (!HasRuntime()) return;
    // A name seen for the first time gets an empty Ref, which tests false just as one whose object
    // has gone does, so both cases build a new holder. The reference stays valid while addView
    // runs, because inserting into a std::map does not move existing entries.
    Ref<SceneObject>& view = Services::Get<Views>().byName[name];
    if (view) return;
    SceneObject* obj = Objects::Create(name, &Scenes().PersistentScene());
    addView(*obj);
    view = Ref<SceneObject>(obj);
}

SceneObject* OverlayWidgets::MakeCanvas(const std::string& name, int sortOrder, bool modal,
                                        std::function<void()> onBack) {
    SceneObject* obj = Objects::Create(name, &Scenes().PersistentScene());
    Canvas* canvas = obj->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetModal(modal);
    canvas->SetBackHandler(std::move(onBack));
    return obj;
}

Image* OverlayWidgets::MakePanel(SceneObject* parent, const std::string& name, Color color, Vec2 min,
                                 Vec2 max, float inset) {
    SceneObject* obj = Child(parent, name);
    // The same inset applies on all four sides, so an inset of 10 makes the panel 20 units
    // narrower and shorter than the area it spans.
    obj->AddComponent<RectTransform>()->Stretch(min, max, {inset, inset}, {inset, inset});
    Image* image = obj->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* OverlayWidgets::MakeLabel(SceneObject* parent, const std::string& name, const std::string& text,
                                float fontSize, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    SceneObject* obj = Child(parent, name);
    obj->AddComponent<RectTransform>()->Place(anchor, position, size);
    Text* label = obj->AddComponent<Text>();
    label->fontSize = fontSize;
    label->color = color;
    // Labels are no raycast targets, so a caption does not get in the way of the button face
    // beneath it.
    label->raycastTarget = false;
    label->SetText(text);
    return label;
}

Button* OverlayWidgets::MakeButton(SceneObject* parent, const std::string& name, const std::string& caption,
                                   Vec2 anchor, Vec2 position, Vec2 size, Color color,
                                   std::function<void()> onClick) {
    SceneObject* obj = Child(parent, name);
    obj->AddComponent<RectTransform>()->Place(anchor, position, size);
    Image* face = obj->AddComponent<Image>();
    face->shape = Image::Shape::RoundedRect;
    face->color = color;
    Button* button = obj->AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(face);
    // The button keeps the subscription to its own click event, so callers have nothing to hold.
    // The check inside matters because calling an empty std::function throws.
    button->Keep(button->OnClick().Subscribe([fn = std::move(onClick)](const Unit&) {
        if (fn) fn();
    }));
    // The caption's font follows the button's height: a height of 140 gives a size of 63.
    MakeLabel(obj, name + "Label", caption, size.y * 0.45f, {0.5f, 0.5f}, {0, 0}, size, {1, 1, 1, 1});
    return button;
}

}  // namespace engine
