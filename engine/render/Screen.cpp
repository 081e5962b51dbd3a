#include "engine/render/Screen.hpp"

#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
int g_width = 0;  // set without a renderer; 0 for none
int g_height = 0;
}  // namespace

int Screen::Width() {
    if (Renderer* r = Renderer::Current(); r && r->Width() > 0) return r->Width();
    return g_width > 0 ? g_width : kReferenceWidth;
}

int Screen::Height() {
    if (Renderer* r = Renderer::Current(); r && r->Height() > 0) return r->Height();
    return g_height > 0 ? g_height : kReferenceHeight;
}

Vec2 Screen::Size() {
    // One look-up of the renderer for both sides (the camera asks for its width every frame).
    Renderer* r = Renderer::Current();
    const int w = r && r->Width() > 0 ? r->Width() : g_width > 0 ? g_width : kReferenceWidth;
    const int h = r && r->Height() > 0 ? r->Height() : g_height > 0 ? g_height : kReferenceHeight;
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Screen::PixelRatio() {
    Renderer* r = Renderer::Current();
    return r ? r->WindowToPixelScale() : Vec2{1, 1};
}

void Screen::SetSize(int width, int height) {
    const bool clear = width <= 0 || height <= 0;
    g_width = clear ? 0 : width;
    g_height = clear ? 0 : height;
}

}  // namespace engine
