#pragma once
// Small builders the panel layouts share. Positions and sizes are canvas reference units; an
// anchor is a fraction of the parent's rect and the offset moves the box's centre from it.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OrientationLayout.hpp"

namespace engine {
class Button;
class PanelElement;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace Tarvel {
class UIBase;
}

namespace content::panels {

class PanelParts {
public:
    struct ButtonLook {
        engine::Color face;
        engine::Color shadow;
        engine::Color text;
    };

    static engine::SceneObject* Child(const std::string& name, engine::Transform& parent);
    static engine::SceneObject* Fill(const std::string& name, engine::Transform& parent);
    static engine::SceneObject* Box(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                    engine::Vec2 offset, engine::Vec2 size);
    // A shape that does not catch the pointer.
    static engine::Image* Shape(engine::SceneObject* object, engine::Image::Shape shape, engine::Color color,
                                float corner = 24.0f);
    static engine::Text* Label(engine::SceneObject* object, const std::string& text, float size, bool bold,
                               engine::Color color);
    // A rounded card with a soft drop shadow; returns the card.
    static engine::SceneObject* Card(const std::string& name, engine::Transform& parent, engine::Vec2 offset,
                                     engine::Vec2 size, engine::Color color);
    // A pill button named `name` with a darker base below it so it reads as raised, and its
    // caption on a child "Label". Returns the Button (its object is the click target).
    static engine::Button* MakeButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                      engine::Vec2 offset, engine::Vec2 size, const std::string& caption,
                                      float textSize, const ButtonLook& look);
    // A panel object filling its parent: own canvas, panel element, hidden unless `visible`.
    static engine::SceneObject* Panel(const std::string& objectName, engine::Transform& parent,
                                      const std::string& panelName, const std::string& category,
                                      bool visible);
    // Gives `object` its upright and sideways placements; a card's shadow or a button's base, built
    // beside it, keeps its drop below it and takes the same size and scale.
    static void Place(engine::OrientationLayout& layout, engine::SceneObject& object,
                      engine::OrientationLayout::Placement upright,
                      engine::OrientationLayout::Placement side);
    // Binds the element's show events to the panel's BeforeShow and AfterShow.
    static void BindShowHooks(engine::PanelElement& element, Tarvel::UIBase& panel);

    static const ButtonLook kPrimary;    // coral
    static const ButtonLook kSecondary;  // mint
    static const ButtonLook kQuiet;      // slate
    static const ButtonLook kAccent;     // sun
};

}  // namespace content::panels
