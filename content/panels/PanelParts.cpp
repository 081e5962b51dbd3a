/*
 * Builds the shared pieces of the panels by layering small helpers: a child object gets a rect,
 * the rect gets a shape or a label, and cards, buttons and whole panels are composed from those.
 * Nothing is kept between calls; each result lives in the scene under the parent passed in. Cards
 * and buttons consist of two sibling objects tied together only by name, which the placement
 * helper relies on to move both. Show hooks are bound last, once the panel's element and its UI
 * component exist.
 */
#include "content/panels/PanelParts.hpp"

#include "content/panels/Palette.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/PanelElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "ui/UIBase.hpp"

namespace content::panels {

using namespace palette;

// Fields run face, shadow, text.
const PanelParts::ButtonLook PanelParts::kPrimary{kCoral, kCoralDark, kSnow};
const PanelParts::ButtonLook PanelParts::kSecondary{kMint, kMintDark, kInk};
const PanelParts::ButtonLook PanelParts::kQuiet{kSlate, kSlateDark, kSnow};
const PanelParts::ButtonLook PanelParts::kAccent{kSun, kSunDark, kInk};
const PanelParts::ButtonLook PanelParts::kDaily{kLilac, kLilacDark, kInk};

namespace {
// How far a button's base shows below its face.
constexpr float kButtonDepth = 14.0f;
constexpr float kShadowDrop = 18.0f;
}  // namespace

// Creates the object in the parent's own scene, so the parent must already belong to one.
engine::SceneObject* PanelParts::Child(const std::string& name, engine::Transform& parent) {
    engine::SceneObject* o = engine::Objects::Create(name, parent.Object().GetScene());
    o->GetTransform().SetParent(&parent, false);
    return o;
}

engine::SceneObject* PanelParts::Fill(const std::string& name, engine::Transform& parent) {
    engine::SceneObject* o = Child(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::SceneObject* PanelParts::Box(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                     engine::Vec2 offset, engine::Vec2 size) {
    engine::SceneObject* o = Child(name, parent);
    o->AddComponent<engine::RectTransform>()->Place(anchor, offset, size);
    return o;
}

// Turns the pointer off, so decoration cannot swallow a tap meant for something behind it; callers
// that want taps switch raycastTarget back on through the returned image.
engine::Image* PanelParts::Shape(engine::SceneObject* object, engine::Image::Shape shape, engine::Color color,
                                 float corner) {
    auto* image = object->AddComponent<engine::Image>();
    image->shape = shape;
    image->color = color;
    image->cornerRadius = corner;
    image->raycastTarget = false;
    return image;
}

engine::Text* PanelParts::Label(engine::SceneObject* object, const std::string& text, float size, bool bold,
                                engine::Color color) {
    auto* label = object->AddComponent<engine::Text>();
    label->fontSize = size;
    label->bold = bold;
    label->color = color;
    label->raycastTarget = false;
    label->SetText(text);
    return label;
}

engine::SceneObject* PanelParts::Card(const std::string& name, engine::Transform& parent, engine::Vec2 offset,
                                      engine::Vec2 size, engine::Color color) {
    const engine::Vec2 centre{0.5f, 0.5f};
    // The shadow is a sibling made before the card, not its child, and its name must stay the
    // card's name plus "Shadow", because Place looks it up that way.
    Shape(Box(name + "Shadow", parent, centre, {offset.x, offset.y - kShadowDrop}, size),
          engine::Image::Shape::RoundedRect, kDeep.WithAlpha(0.55f), 56.0f);
    engine::SceneObject* card = Box(name, parent, centre, offset, size);
    Shape(card, engine::Image::Shape::RoundedRect, color, 56.0f);
    return card;
}

engine::Button* PanelParts::MakeButton(const std::string& name, engine::Transform& parent,
                                       engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                                       const std::string& caption, float textSize, const ButtonLook& look) {
    // Half the height rounds the ends fully: a 160 high button gets a radius of 80.
    const float corner = size.y * 0.5f;
    Shape(Box(name + "Base", parent, anchor, {offset.x, offset.y - kButtonDepth}, size),
          engine::Image::Shape::RoundedRect, look.shadow, corner);
    engine::SceneObject* face = Box(name, parent, anchor, offset, size);
    engine::Image* image = Shape(face, engine::Image::Shape::RoundedRect, look.face, corner);
    // Shape switched this off; the face has to catch the pointer for the button to be pressed.
    image->raycastTarget = true;
    // A lighter band along the top edge catches the light.
    Shape(Box("Gloss", face->GetTransform(), {0.5f, 1.0f}, {0, -size.y * 0.16f},
              {size.x - corner, size.y * 0.14f}),
          engine::Image::Shape::RoundedRect, engine::Color(1, 1, 1, 0.18f), size.y * 0.07f);
    engine::Text* text = Label(Fill("Label", face->GetTransform()), caption, textSize, true, look.text);
    (void)text;
    auto* button = face->AddComponent<engine::Button>();
    // The press tint goes to the face image; the base is a separate object and keeps its colour.
    button->targetGraphic = image;
    button->pressedColor = kPressed;
    return button;
}

engine::SceneObject* PanelParts::Panel(const std::string& objectName, engine::Transform& parent,
                                       const std::string& panelName, const std::string& category,
                                       bool visible) {
    engine::SceneObject* o = Fill(objectName, parent);
    auto* canvas = o->AddComponent<engine::Canvas>();
    auto* element = o->AddComponent<engine::PanelElement>();
    element->name = panelName;
    element->category = category;
    // A hidden panel is still built in full; only its canvas is disabled, so its components can be
    // wired up straight away.
    canvas->SetEnabled(visible);
    return o;
}

// Registers the object and any sibling named after it with "Base" or "Shadow" added. Siblings
// sharing a name would make that lookup ambiguous. An object without a RectTransform is ignored.
void PanelParts::Place(engine::OrientationLayout& layout, engine::SceneObject& object,
                       engine::OrientationLayout::Placement upright,
                       engine::OrientationLayout::Placement side) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (engine::Transform* parent = object.GetTransform().Parent()) {
        for (const char* suffix : {"Base", "Shadow"}) {
            engine::Transform* under = parent->Find(object.Name() + suffix);
            auto* underRect = under ? under->Object().GetComponent<engine::RectTransform>() : nullptr;
            if (!underRect) continue;
            // The drop is read from the current positions, so both must still stand as built. A
            // button at y 340 has its base at 326, a drop of -14; placed sideways at 440, its base
            // goes to 426.
            const engine::Vec2 drop = underRect->anchoredPosition - rect->anchoredPosition;
            engine::OrientationLayout::Placement u = upright, s = side;
            u.position = u.position + drop;
            s.position = s.position + drop;
            layout.Add(*underRect, u, s);
        }
    }
    layout.Add(*rect, upright, side);
}

void PanelParts::BindShowHooks(engine::PanelElement& element, Tarvel::UIBase& panel) {
    // The callbacks hold a Ref and check it on each event, so a show event arriving after the
    // panel is gone does nothing. The panel keeps both subscriptions.
    engine::Ref<Tarvel::UIBase> ref(&panel);
    panel.Keep(element.OnBeforeShow().Subscribe([ref](const engine::Unit&) {
        if (Tarvel::UIBase* p = ref.Get()) p->BeforeShow();
    }));
    panel.Keep(element.OnAfterShow().Subscribe([ref](const engine::Unit&) {
        if (Tarvel::UIBase* p = ref.Get()) p->AfterShow();
    }));
}

}  // namespace content::panels
