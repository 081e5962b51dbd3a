#pragma once
// Blended fills and triangles drawn straight into a software target's pixels, to the same pixels
// as SDL's software renderer (SDL 2.26) draws them, only faster: SDL blends a translucent fill
// pixel by pixel through a generic macro, and draws each triangle by testing every pixel of its
// bounding box through its slowest blitter (a thin sliver of a ring walks a box many times its
// size). Here a fill is a loop the compiler vectorises, and a triangle walks only the pixels of each
// row that it covers, its colours stepped exactly in integers. The arithmetic, rounding and
// coverage rules are SDL's; the tests hold the two side by side on every pixel.
#include <cstdint>

#include "engine/render/DrawList.hpp"

struct SDL_Surface;

namespace engine {

// A target's pixels: 32 bits each, red in bits 16-23, green 8-15, blue 0-7, and alpha in 24-31
// when `alpha` (ARGB8888), else unused and left 0 (RGB888), as SDL writes them.
struct RasterTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from a row to the next
    int width = 0, height = 0;
    bool alpha = false;
    PixelRect clip;  // drawing stays inside
};

// The target of a surface in one of those two formats, clipped to `clip` (within the surface);
// false for any other format.
bool RasterTargetOf(SDL_Surface* surface, const PixelRect& clip, RasterTarget& out);

// SDL_BlendFillRect with SDL_BLENDMODE_BLEND of the colour (straight, not premultiplied alpha).
void BlendFill(const RasterTarget& target, const PixelRect& rect, std::uint8_t r, std::uint8_t g,
               std::uint8_t b, std::uint8_t a);

// A w x h block of pixels (`from`, `fromPitch` pixels a row; ARGB8888, or RGBA8888 when
// `rgbaSource`) copied unscaled to (x, y) as SDL_RenderCopy blends it (SDL_BLENDMODE_BLEND) with
// the texture's colour and alpha modulation (r, g, b, a). Only ARGB targets: false, drawing
// nothing, for an RGB one.
bool BlendCopy(const RasterTarget& target, const std::uint32_t* from, int fromPitch, int w, int h, int x,
               int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
               bool rgbaSource = false);

// A triangle as SDL_RenderGeometry draws it with SDL_BLENDMODE_BLEND from an opaque white texel of
// an ARGB8888 texture, its vertices' colours interpolated. Positions are pixels; SDL takes their
// whole parts. Returns false, drawing nothing, when a vertex lies so far out (beyond
// kMaxRasterCoordinate) that SDL's integer arithmetic would overflow: the caller then leaves it to SDL.
struct RasterVertex {
    float x = 0, y = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
constexpr float kMaxRasterCoordinate = 8000.0f;
bool BlendWhiteTriangle(const RasterTarget& target, const RasterVertex& v0, const RasterVertex& v1,
                        const RasterVertex& v2);

}  // namespace engine
