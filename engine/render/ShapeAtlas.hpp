#pragma once
// Discs, rings and rounded boxes baked once into one texture's pixels, so the renderer draws a
// shape as one copy of a rectangle instead of rasterising triangles. The soft edge is the one the
// triangle meshes have: coverage falls linearly over one pixel around the outline. Disc and ring
// sizes are baked in quarter-pixel steps, a shape's centre on the corner between the sprite's four
// middle pixels; rounded boxes are baked whole, on whole pixels.
// What is baked follows the drawer's ShapeUse: a steady shape in its colour (a copy that needs no
// colour modulation, which SDL's software blitter does the slow way, pixel by pixel), a fading one
// white to be tinted, and for a changing one (an animation, a shrinking particle) nothing: it gets
// a sprite already baked or none, so sizes seen for one frame never fill the atlas. When the atlas
// is full it starts afresh, baking again at once what the last ten seconds drew (so the shapes of
// play do not come back one by one in the frames after); a shape wider than kMaxSprite pixels, or
// larger than kMaxSpriteArea, is not baked at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/ShapeUse.hpp"

namespace engine {

class ShapeAtlas {
public:
    // Pixels. Half a square: a frame's shapes take a small part of it, and its memory counts twice
    // on the software target (these pixels and the texture's).
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;
    // Rows a large target may grow it to (AllowRows): a phone's screen at three pixels a point
    // draws its shapes at nine times the area, and half a square kept too little of a run's
    // shapes to last from one catch to the next. Rows never used cost nothing (calloc).
    static constexpr int kMaxHeight = 1024;
    static constexpr int kMaxSprite = 512;  // pixels, the widest sprite baked
    // Pixels, the largest sprite baked: a sixteenth of the atlas, so that the shapes of one screen
    // fit together (a menu's large translucent discs, 585,000 pixels, filled it and made it start
    // afresh every frame). Larger discs and rings get textures of their own (Renderer), larger
    // boxes are pieced together from bands and a baked corner.
    static constexpr int kMaxSpriteArea = kWidth * kHeight / 16;
    static constexpr int kMaxSprites = 2048;
    static constexpr std::uint32_t kWhite = 0xffffffffu;
    // An opaque white block at the top-left corner, always there: triangles sample it, so that
    // SDL's software rasteriser blends them straight into the target (untextured blended triangles
    // each take a scratch surface from the heap there).
    static constexpr int kWhiteSide = 4;

    struct Sprite {
        int x = 0, y = 0;   // top-left in the atlas, pixels
        int w = 0, h = 0;   // pixels; a disc's or ring's are equal and even
        bool tint = false;  // white: the copy takes the shape's colour as a modulation
    };
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    ShapeAtlas();

    // `argb` is the colour wanted, 0xAARRGGBB. Each returns null when the shape is too large or empty,
    // or changing and not baked yet.
    // A filled disc of `radius` pixels.
    const Sprite* Circle(float radius, std::uint32_t argb = kWhite, ShapeUse use = ShapeUse::kSteady);
    // A band `thickness` pixels wide around the centre-line `radius`.
    const Sprite* Ring(float radius, float thickness, std::uint32_t argb = kWhite,
                       ShapeUse use = ShapeUse::kSteady);
    // A box of whole pixels with corners of `radius` whole pixels (at most half its shorter side).
    const Sprite* RoundedBox(int w, int h, int radius, std::uint32_t argb = kWhite,
                             ShapeUse use = ShapeUse::kSteady);

    // A disc or ring too large for the atlas, drawn on its own (the renderer keeps it as a texture
    // of its own while it is in use): its key, size and ARGB pixels, as the atlas would bake them.
    // False when the shape is empty, or not larger than the atlas's sprites.
    struct Large {
        std::uint64_t key = 0;
        std::uint32_t argb = 0;
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels;
    };
    static bool LargeKey(float radius, float thickness, std::uint64_t& key, int& w, int& h);
    static void PaintLarge(float radius, float thickness, std::uint32_t argb, Large& out);

    // Starts a frame: a reset keeps what the last few seconds drew.
    void NextFrame() { ++frame_; }

    // Lets the atlas use up to `rows` (at most kMaxHeight); it never shrinks.
    void AllowRows(int rows) { rows_ = std::clamp(rows, rows_, kMaxHeight); }
    // The rows it may use, its texture's height.
    int Rows() const { return rows_; }

    // ARGB pixels, kWidth per row.
    const std::uint32_t* Pixels() const { return pixels_.get(); }
    // Rows from the top that hold baked pixels (the rest has never been written).
    int UsedRows() const { return std::max(usedRows_, nextShelfY_); }
    // The pixels baked since the last call, as one rectangle; false when none were.
    bool TakeDirty(Rect& out);
    // Pixels baked that TakeDirty has not handed out yet.
    bool Dirty() const { return hasDirty_; }
    // Times the atlas filled up and started afresh.
    int Resets() const { return resets_; }
    // Shapes baked since the atlas was made.
    long long Bakes() const { return bakes_; }

private:
    struct Shape;
    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t argb = 0;
        Sprite sprite;
        long long used = 0;  // the frame it was last asked for
    };
    const Sprite* Get(const Shape& shape, std::uint32_t argb, ShapeUse use);
    const Sprite* Find(std::uint64_t key, std::uint32_t argb, std::size_t& slot);
    // Places a w x h sprite (starting afresh when full), bakes and indexes it; null when it cannot fit.
    const Sprite* Bake(const Shape& shape, std::uint32_t argb, std::size_t slot);
    bool Place(int w, int h, Sprite& out);
    static void Paint(const Shape& shape, std::uint32_t argb, int w, int h, std::uint32_t* to, int stride);
    static bool MakeRound(float radius, float thickness, Shape& out);
    static Shape FromKey(std::uint64_t key);
    void Reset();

    // Zeroed by calloc, so pages never baked into are never touched (a fresh atlas costs nothing).
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint32_t[], Free> pixels_;
    int rows_ = kHeight;
    int usedRows_ = kWhiteSide;  // the most rows used before a reset
    std::vector<Entry> entries_;
    std::vector<int> slots_;  // open-addressed index into entries_, -1 when empty
    // Shelves of sprites: each as high as the first sprite placed on it, filled left to right; a
    // sprite goes on the lowest shelf it fits without wasting more than a quarter of its height.
    struct Shelf {
        int y = 0, h = 0, x = 0;
    };
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    Rect dirty_;
    bool hasDirty_ = false;
    int resets_ = 0;
    long long frame_ = 1;
    bool resetting_ = false;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> kept_;  // (key, colour), for a reset
    long long bakes_ = 0;
};

}  // namespace engine
