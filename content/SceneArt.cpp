/*
 * Makes canvas pieces in two steps: first an object with its rect (MakeFill or MakeBox), then a
 * visual put on it (AddShape or AddLabel). The second step returns the component, so callers can
 * adjust what the helper does not take, such as a corner radius. MakeEmblem is composed from the
 * same helpers.
 */
#include "content/SceneArt.hpp"

#include "core/Names.hpp"
#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace content::art {

namespace {
// Parents the object before the caller adds its RectTransform, so the rect is stretched or placed
// with its parent already known. A null parent leaves the object without one.
engine::SceneObject* MakeChild(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject* o = engine::Objects::Create(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
}
}  // namespace

engine::SceneObject* MakeCamera(engine::Color background) {
    engine::SceneObject* o = engine::Objects::Create("Main Camera");
    o->SetTag(names::tag::kMainCamera);
    o->GetTransform().SetPosition({0, 0, -10});
    o->AddComponent<engine::Camera>()->backgroundColor = background;
    return o;
}

engine::SceneObject* MakeCanvas(const std::string& name, int sortOrder) {
    engine::SceneObject* o = engine::Objects::Create(name);
    o->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
    return o;
}

engine::SceneObject* MakeFill(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject* o = MakeChild(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

// For example, anchor {0.5, 0} with offset {0, 260} on a 1080x1920 canvas puts the centre at (540,
// 260).
engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                             engine::Vec2 offset, engine::Vec2 size) {
    engine::SceneObject* o = MakeChild(name, parent);
    o->AddComponent<engine::RectTransform>()->Place(anchor, offset, size);
    return o;
}

engine::Image* AddShape(engine::SceneObject* object, engine::Image::Shape shape, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->shape = shape;
    image->color = color;
    // Off so that decoration does not swallow presses; the loading backdrop turns it back on to
    // block them.
    image->raycastTarget = false;
    return image;
}

engine::Text* AddLabel(engine::SceneObject* object, const std::string& text, float fontSize, bool bold,
                       engine::Color color) {
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// Multiplies every size and offset by the scale instead of scaling the transform, so the pieces
// keep their proportions.
void MakeEmblem(engine::SceneObject* parent, engine::Vec2 anchor, engine::Vec2 offset, float scale) {
    using Shape = engine::Image::Shape;
    engine::SceneObject* emblem = MakeBox("Emblem", parent, anchor, offset, {400 * scale, 520 * scale});
    const engine::Vec2 top{0.5f, 1.0f};
    auto* ring = AddShape(MakeBox("Anchor", emblem, top, {0, -60 * scale}, {110 * scale, 110 * scale}),
                          Shape::Ring, kMint);
    ring->ringThickness = 18 * scale;
    for (int i = 0; i < 5; ++i) {
        // At scale 1 the link centres run from -150 to -350 below the top, with 20-unit gaps
        // between the 30-unit links. The last one ends at -365, 25 units inside the ball, whose
        // top is at -340, so the chain meets it without a gap.
        const float y = -150 * scale - i * 50 * scale;
        AddShape(MakeBox("Link", emblem, top, {0, y}, {16 * scale, 30 * scale}), Shape::RoundedRect, kMist)
            ->cornerRadius = 8 * scale;
    }
    AddShape(MakeBox("Ball", emblem, {0.5f, 0.0f}, {0, 90 * scale}, {180 * scale, 180 * scale}),
             Shape::Circle, kCoral);
    // Sits 36 left of and 36 above the ball's centre; its far edge is about 73 units out, within
    // the ball's radius of 90.
    AddShape(MakeBox("Shine", emblem, {0.5f, 0.0f}, {-36 * scale, 126 * scale}, {44 * scale, 44 * scale}),
             Shape::Circle, engine::Color(1, 1, 1, 0.45f));
}

}  // namespace content::art
