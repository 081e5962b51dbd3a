#pragma once
// The look shared by the scene recipes: the palette and small builders for canvas pieces.
// Sizes and positions are in canvas reference units (1080x1920, y up).
#include <string>

#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace content::art {

inline constexpr engine::Color kNight = engine::Color::FromBytes(27, 36, 64);
inline constexpr engine::Color kDusk = engine::Color::FromBytes(44, 58, 99);
inline constexpr engine::Color kCoral = engine::Color::FromBytes(255, 112, 97);
inline constexpr engine::Color kMint = engine::Color::FromBytes(86, 214, 180);
inline constexpr engine::Color kSun = engine::Color::FromBytes(255, 204, 92);
inline constexpr engine::Color kSnow = engine::Color::FromBytes(244, 246, 252);
inline constexpr engine::Color kMist = engine::Color::FromBytes(160, 172, 208);

// A camera tagged "MainCamera" clearing to `background`.
engine::SceneObject* MakeCamera(engine::Color background);
// A root canvas object.
engine::SceneObject* MakeCanvas(const std::string& name, int sortOrder);
// An object that fills its parent.
engine::SceneObject* MakeFill(const std::string& name, engine::SceneObject* parent);
// An object of `size` whose centre sits at `anchor` (fractions of the parent) moved by `offset`.
engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                             engine::Vec2 offset, engine::Vec2 size);
// A plain shape on an object; it does not catch the pointer.
engine::Image* AddShape(engine::SceneObject* object, engine::Image::Shape shape, engine::Color color);
// A label on an object.
engine::Text* AddLabel(engine::SceneObject* object, const std::string& text, float fontSize, bool bold,
                       engine::Color color);
// The game's emblem: a ball hanging from an anchor ring on a dashed spring.
void MakeEmblem(engine::SceneObject* parent, engine::Vec2 anchor, engine::Vec2 offset, float scale);

}  // namespace content::art
