#include "engine/render/Screen.hpp"

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Systems.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
// The size set without a renderer, one per runtime; 0 for none.
struct SizeSet {
    int width = 0;
    int height = 0;
};
SizeSet Set() {
    return HasRuntime() ? Services::Get<SizeSet>() : SizeSet{};
}
}  // namespace

int Screen::Width() {
    if (Renderer* r = Renderer::Current(); r && r->Width() > 0) return r->Width();
    const int w = Set().width;
    return w > 0 ? w : kReferenceWidth;
}

int Screen::Height() {
    if (Renderer* r = Renderer::Current(); r && r->Height() > 0) return r->Height();
    const int h = Set().height;
    return h > 0 ? h : kReferenceHeight;
}

Vec2 Screen::Size() {
    // One look-up of the renderer for both sides, here rather than through a call (the camera and
    // the layouts ask several times a frame).
    Renderer* r = HasRuntime() ? Systems::Find<Renderer>() : nullptr;
    if (r && r->Width() > 0 && r->Height() > 0)
        return {static_cast<float>(r->Width()), static_cast<float>(r->Height())};
    const SizeSet set = Set();
    const int w = r && r->Width() > 0 ? r->Width() : set.width > 0 ? set.width : kReferenceWidth;
    const int h = r && r->Height() > 0 ? r->Height() : set.height > 0 ? set.height : kReferenceHeight;
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Screen::PixelRatio() {
    Renderer* r = Renderer::Current();
    return r ? r->WindowToPixelScale() : Vec2{1, 1};
}

void Screen::SetSize(int width, int height) {
    const bool clear = width <= 0 || height <= 0;
    SizeSet& set = Services::Get<SizeSet>();
    set.width = clear ? 0 : width;
    set.height = clear ? 0 : height;
}

}  // namespace engine
