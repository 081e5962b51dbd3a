#pragma once
// What the UI draws with: screen pixels, origin top-left, colours with alpha. The app's painter
// forwards to the Renderer; tests can record the calls. Texture ids belong to one painter.
#include <cstdint>
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/render/ShapeUse.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class UiPainter {
public:
    UiPainter() = default;
    virtual ~UiPainter() = default;
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    virtual void FillRoundedRect(const UiRect& r, float radius, Color c) = 0;
    virtual void FillCircle(Vec2 centre, float radius, Color c) = 0;
    virtual void Ring(Vec2 centre, float radius, float thickness, Color c) = 0;
    // Rings and arcs: `radius` to the middle of the stroke. Degrees: 0 = twelve o'clock, sweep clockwise.
    virtual void Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg, Color c) = 0;
    // RGBA pixels, row by row from the top; returns 0 when the texture cannot be made.
    virtual int CreateTexture(int w, int h, const std::uint32_t* rgba) = 0;
    virtual void DestroyTexture(int id) = 0;
    virtual void DrawTexture(int id, const UiRect& r, Color tint) = 0;
    // How the shapes painted next have changed since their last frame (what may be baked for them);
    // a painter that bakes nothing ignores it.
    virtual void SetShapeUse(ShapeUse) {}
    // Limits drawing to `r` (pixels) until cleared; a painter that cannot clip ignores it.
    virtual void SetClip(const UiRect* r) = 0;

    // Tells painters apart across their lifetimes, so cached textures are never used on a new one:
    // whoever keeps textures keeps this weakly, which finds the painter while it lives and never
    // matches another (the weak reference holds on to what it names).
    using Handle = std::shared_ptr<UiPainter*>;
    const Handle& Self() const { return self_; }
    static bool Same(const std::weak_ptr<UiPainter*>& kept, const Handle& painter) {
        return !kept.owner_before(painter) && !painter.owner_before(kept);
    }

private:
    Handle self_ = std::make_shared<UiPainter*>(this);
};

}  // namespace engine
