#pragma once
// A frame's draw calls, recorded before any is made. The renderer draws each frame from its list;
// on a target that keeps its pixels from one frame to the next (a software target), only the areas
// where this frame's list differs from the last frame's are drawn again: a menu that does not move
// costs the comparison, and a button that lights up costs its own box.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Whole pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Overlaps(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersect(const PixelRect& o) const;
};

class DrawList {
public:
    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Empties the list for a frame on a target of this size (buffers are kept).
    void Begin(int width, int height);
    std::size_t Size() const { return ops_.size(); }

    // `serial` names a texture's pixels: two copies from textures of one serial show the same.
    // Colours are packed 0xRRGGBBAA.
    void Clear(std::uint32_t rgba);
    // `pixels`, when given, is the texture's own pixels (ARGB8888, or RGBA8888 when `rgbaPixels`;
    // `pitch` a row), alive until the list is made: an unscaled copy is then made from them straight
    // into a software target.
    void Copy(SDL_Texture* texture, std::uint64_t serial, const int src[4], const float dst[4],
              std::uint32_t rgba, const std::uint32_t* pixels = nullptr, int pitch = 0,
              bool rgbaPixels = false);
    void Fill(const PixelRect& r, std::uint32_t rgba, bool blend);
    // `white`: every vertex samples one opaque white texel of the texture (only their colours show).
    void Geometry(SDL_Texture* texture, std::uint64_t serial, const SDL_Vertex* vertices, int count,
                  const int* indices, int indexCount, bool white = false);
    // Drawing limited to `r` from here on; null: the whole target.
    void Clip(const PixelRect* r);

    // Makes the calls from op `from` on, as recorded. `pixels`, when given, is the software
    // renderer's own target: blended fills, white-textured triangles and unscaled copies with their
    // pixels are then drawn straight into it (SoftwareRaster), to the same pixels as SDL would.
    void Draw(SDL_Renderer* renderer, std::size_t from = 0, SDL_Surface* pixels = nullptr) const;
    // Makes again, within each area alone, every call that reaches it: the pixels there become
    // those of the whole list drawn, and nothing outside the areas is touched.
    void DrawWithin(SDL_Renderer* renderer, const std::vector<PixelRect>& areas,
                    SDL_Surface* pixels = nullptr) const;
    // The areas (in `out`) where this list's picture can differ from `before`'s; false when that
    // is the whole target (another size, another background, or changes all over).
    bool Differences(const DrawList& before, std::vector<PixelRect>& out) const;

private:
    enum class Kind : std::uint8_t { kClear, kCopy, kFill, kGeometry, kClip };
    struct Op {
        Kind kind = Kind::kClear;
        bool on = false;     // clip: set (else the whole target); fill: blended
        bool exact = false;  // copy: whole pixels, unscaled, so a clip cuts it pixel for pixel
        bool white = false;  // geometry: from a white texel
        const std::uint32_t* pixels = nullptr;  // copy: the texture's pixels
        int pitch = 0;
        bool rgbaPixels = false;
        std::uint32_t rgba = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        int src[4] = {};
        float dst[4] = {};  // copy: where; fill, clip: the rect
        std::uint32_t first = 0, count = 0, firstIndex = 0, indexCount = 0;  // geometry
        PixelRect box;  // the pixels it may touch, on the target
    };
    bool Same(const Op& a, const DrawList& other, const Op& b) const;
    // What a change of this op can alter: its box, or for a clip the area it limits.
    PixelRect Reach(const Op& op) const;
    void Make(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const;
    // A blended fill or white triangles into the pixels; false when they cannot be (SDL draws them).
    bool MakeFill(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const;
    bool MakeTriangles(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const;
    bool MakeCopy(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const;
    PixelRect Target() const { return {0, 0, width_, height_}; }

    int width_ = 0, height_ = 0;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
