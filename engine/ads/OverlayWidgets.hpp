#pragma once
// Small builders for the stand-in clients' overlays (ads, sign-in, leaderboard): a top-most
// canvas and the few widgets they draw, laid out in canvas reference units.
#include <functional>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class Button;
class Canvas;
class Image;
class SceneObject;
class Text;

class OverlayWidgets {
public:
    // The one object named `name` in the current runtime's persistent scene that holds an overlay's
    // view: made with `addView` on the first call, found on later ones while it lives. Nothing
    // without a runtime.
    static void EnsureView(const std::string& name, void (*addView)(SceneObject& holder));
    // A root canvas on a new object in the persistent scene, so scene loads do not take it down.
    // A modal one covers the screen and takes every pointer event while it shows; `onBack` is what
    // the device back key does then (the overlay's close or cancel).
    static SceneObject* MakeCanvas(const std::string& name, int sortOrder, bool modal,
                                   std::function<void()> onBack = nullptr);
    // An image stretched over [min, max] of its parent (fractions), inset by `inset` reference units.
    static Image* MakePanel(SceneObject* parent, const std::string& name, Color color, Vec2 min, Vec2 max,
                            float inset = 0.0f);
    // A label placed at `anchor` of its parent with its centre at `position`.
    static Text* MakeLabel(SceneObject* parent, const std::string& name, const std::string& text,
                           float fontSize, Vec2 anchor, Vec2 position, Vec2 size, Color color);
    // A rounded button with a caption; `onClick` runs on every click.
    static Button* MakeButton(SceneObject* parent, const std::string& name, const std::string& caption,
                              Vec2 anchor, Vec2 position, Vec2 size, Color color,
                              std::function<void()> onClick);
};

}  // namespace engine
