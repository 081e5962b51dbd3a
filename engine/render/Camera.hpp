#pragma once
// The orthographic camera. Screen points for the game are pixels with origin BOTTOM-LEFT, y up,
// and z = depth in front of the camera: a point at depth 10 from a camera at z = -10 is on z = 0.
// The view fills the screen: half-height orthographicSize, half-width orthographicSize * W / H.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 7.0f;  // half-height of the view, world units
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    bool isMain = true;  // a camera tagged "MainCamera" wins over one only flagged

    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The first active, enabled camera tagged "MainCamera", else the first flagged isMain; or null.
    // Asked every frame: it walks the cameras only, and allocates nothing.
    static Camera* Main();

    Vec3 ScreenToWorldPoint(Vec3 screenPx) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // For drawing: a world point to top-left pixels.
    Vec2 WorldToPixel(Vec3 world) const;
    float PixelsPerUnit() const;
    float HalfWidth() const;  // world units
};

}  // namespace engine
