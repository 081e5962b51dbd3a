#pragma once
// Paints the UI through the Renderer. Clipping uses the renderer's clip rect, so what crosses the
// clip's edge is cut there; what lies wholly outside is not drawn at all.
#include <optional>

#include "engine/ui/UiPainter.hpp"

namespace engine {

class Renderer;

class RendererPainter : public UiPainter {
public:
    explicit RendererPainter(Renderer& renderer) : renderer_(renderer) {}

    void FillRoundedRect(const UiRect& r, float radius, Color c) override;
    void FillCircle(Vec2 centre, float radius, Color c) override;
    void Ring(Vec2 centre, float radius, float thickness, Color c) override;
    void Arc(Vec2 centre, float radius, float thickness, float startDeg, float sweepDeg, Color c) override;
    int CreateTexture(int w, int h, const std::uint32_t* rgba) override;
    void SetShapeUse(ShapeUse use) override;
    void DestroyTexture(int id) override;
    void DrawTexture(int id, const UiRect& r, Color tint) override;
    void SetClip(const UiRect* r) override;

    Renderer& Target() const { return renderer_; }

private:
    bool Visible(const UiRect& r) const;
    Renderer& renderer_;
    std::optional<UiRect> clip_;
};

}  // namespace engine
