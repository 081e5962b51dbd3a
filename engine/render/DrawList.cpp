/*
 * Records one frame's drawing as a list of ops, each with the pixel box it can touch, and replays
 * it on an SDL renderer later. Begin comes first, then the recording calls append in drawing
 * order; geometry goes into shared vertex and index arrays that the ops refer to by offset.
 * Differences compares the list with an earlier frame's and yields the areas to redraw, which
 * DrawWithin replays the list into, while Draw replays it without such limits. Both go through
 * Make, which blends straight into the surface's pixels where it can and otherwise leaves the op
 * to SDL.
 */
#include "engine/render/DrawList.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SoftwareRaster.hpp"

namespace engine {

namespace {
// More separate areas than this are drawn as the one box around them.
constexpr std::size_t kMaxAreas = 8;
// Past this share of the target, drawing it all costs no more than drawing the parts.
constexpr double kWholeShare = 0.6;

// Colours are packed with red in the top byte: shifts 24, 16, 8 and 0 give red, green, blue and
// alpha.
Uint8 Byte(std::uint32_t rgba, int shift) {
    return static_cast<Uint8>((rgba >> shift) & 0xffu);
}

bool Integral(float v) {
    return std::floor(v) == v;
}

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The pixels of `surface` that the renderer's drawing reaches now (its clip), with what SDL has
// queued made first, so that drawing into them keeps the calls' order. False when the surface is
// not one to draw into.
bool Direct(SDL_Renderer* renderer, SDL_Surface* surface, RasterTarget& out) {
    // The clip is cut to the surface, so a clip rect that hangs over an edge cannot lead to writes
    // outside the pixels.
    PixelRect clip{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect r;
        SDL_RenderGetClipRect(renderer, &r);
        clip = PixelRect{r.x, r.y, r.w, r.h}.Intersect(clip);
    }
    if (!RasterTargetOf(surface, clip, out)) return false;
    SDL_RenderFlush(renderer);
    return true;
}

// Texture coordinates are dropped: this is for geometry whose texels are all white, where only the
// vertex colours count.
RasterVertex ToRaster(const SDL_Vertex& v) {
    return {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a};
}

bool ColorEq(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

// An empty rect adds nothing, so a union can be built up starting from one; otherwise its corner
// would stretch the result.
PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rects that only touch give an empty result: x 0 to 10 and x 10 to 20 meet with width 0, never a
// negative size.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawList::DrawList() = default;
DrawList::~DrawList() = default;

// The three arrays are emptied together because ops hold offsets into the other two. Clearing
// keeps their capacity for the next frame.
void DrawList::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    ops_.clear();
    vertices_.clear();
    indices_.clear();
}

// Differences needs this as the first op of both lists; without it a frame is always redrawn
// whole.
void DrawList::Clear(std::uint32_t rgba) {
    Op op;
    op.kind = Kind::kClear;
    op.rgba = rgba;
    op.box = Target();
    ops_.push_back(op);
}

// The texture and pixel pointers are stored as given, so both must stay valid until the list is
// drawn. A change of the texture's content is noticed only through the serial.
void DrawList::Copy(SDL_Texture* texture, std::uint64_t serial, const int src[4], const float dst[4],
                    std::uint32_t rgba, const std::uint32_t* pixels, int pitch, bool rgbaPixels) {
    Op op;
    op.kind = Kind::kCopy;
    op.texture = texture;
    op.pixels = pixels;
    op.pitch = pitch;
    op.rgbaPixels = rgbaPixels;
    op.serial = serial;
    op.rgba = rgba;
    std::copy(src, src + 4, op.src);
    std::copy(dst, dst + 4, op.dst);
    // Exact means whole-pixel placement at the source's own size, so each source pixel lands on
    // one target pixel and MakeCopy can do it without scaling.
    op.exact = Integral(dst[0]) && Integral(dst[1]) && dst[2] == static_cast<float>(src[2]) &&
               dst[3] == static_cast<float>(src[3]);
    // A scaled copy may reach a pixel past its rect's edges as SDL rounds them.
    const int margin = op.exact ? 0 : 1;
    // A 20 wide source drawn 20 wide at x 10.5 is not exact: x0 is 10 - 1 = 9, x1 is 31 + 1 = 32,
    // and the box is 23 wide.
    const int x0 = static_cast<int>(std::floor(dst[0])) - margin;
    const int y0 = static_cast<int>(std::floor(dst[1])) - margin;
    const int x1 = static_cast<int>(std::ceil(dst[0] + dst[2])) + margin;
    const int y1 = static_cast<int>(std::ceil(dst[1] + dst[3])) + margin;
    op.box = PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(Target());
    ops_.push_back(op);
}

// The full rect is kept in dst for drawing and comparing; only the box is cut to the target.
void DrawList::Fill(const PixelRect& r, std::uint32_t rgba, bool blend) {
    Op op;
    op.kind = Kind::kFill;
    op.rgba = rgba;
    op.on = blend;
    op.dst[0] = static_cast<float>(r.x);
    op.dst[1] = static_cast<float>(r.y);
    op.dst[2] = static_cast<float>(r.w);
    op.dst[3] = static_cast<float>(r.h);
    op.box = r.Intersect(Target());
    ops_.push_back(op);
}

// The vertices and indices are copied, so the caller's arrays may go at once. Indices stay
// relative to this op's first vertex, so the same shape compares equal even when earlier ops have
// shifted it within the shared arrays.
void DrawList::Geometry(SDL_Texture* texture, std::uint64_t serial, const SDL_Vertex* vertices, int count,
                        const int* indices, int indexCount, bool white) {
    if (count <= 0 || indexCount <= 0) return;
    Op op;
    op.kind = Kind::kGeometry;
    op.texture = texture;
    op.white = white && texture;
    op.serial = serial;
    op.first = static_cast<std::uint32_t>(vertices_.size());
    op.count = static_cast<std::uint32_t>(count);
    op.firstIndex = static_cast<std::uint32_t>(indices_.size());
    op.indexCount = static_cast<std::uint32_t>(indexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    // The box takes in every vertex, used by an index or not, plus a pixel each way: x from 3.2 to
    // 8.5 becomes 2 to 10.
    const int bx0 = static_cast<int>(std::floor(x0)) - 1, by0 = static_cast<int>(std::floor(y0)) - 1;
    const int bx1 = static_cast<int>(std::ceil(x1)) + 1, by1 = static_cast<int>(std::ceil(y1)) + 1;
    op.box = PixelRect{bx0, by0, bx1 - bx0, by1 - by0}.Intersect(Target());
    ops_.push_back(op);
}

// Null takes the clip away. The rect is also put in dst because Same compares dst and not the box.
void DrawList::Clip(const PixelRect* r) {
    Op op;
    op.kind = Kind::kClip;
    op.on = r != nullptr;
    if (r) {
        op.dst[0] = static_cast<float>(r->x);
        op.dst[1] = static_cast<float>(r->y);
        op.dst[2] = static_cast<float>(r->w);
        op.dst[3] = static_cast<float>(r->h);
        op.box = *r;
    } else {
        op.box = Target();
    }
    ops_.push_back(op);
}

bool DrawList::MakeFill(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const {
    // SDL makes a rect under a pixel one pixel across; ours are never that small.
    const PixelRect r{static_cast<int>(op.dst[0]), static_cast<int>(op.dst[1]), static_cast<int>(op.dst[2]),
                      static_cast<int>(op.dst[3])};
    RasterTarget target;
    if (r.Empty() || !Direct(renderer, pixels, target)) return false;
    BlendFill(target, r, Byte(op.rgba, 24), Byte(op.rgba, 16), Byte(op.rgba, 8), Byte(op.rgba, 0));
    return true;
}

// SDL's software renderer first looks for pairs of triangles that make an upright rectangle of one
// colour and fills those as rects; the rest it rasterises one triangle at a time. Both are kept
// here, in SDL's order: the rects still by SDL, the triangles straight into the pixels.
bool DrawList::MakeTriangles(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const {
    const SDL_Vertex* v = vertices_.data() + op.first;
    const int* index = indices_.data() + op.firstIndex;
    // All checks come before the first pixel is drawn: false makes Make draw the whole op through
    // SDL, and a late refusal would blend parts twice. The comparison is negated so that a NaN
    // coordinate is refused too.
    for (std::uint32_t i = 0; i < op.count; ++i) {
        if (!(std::fabs(v[i].position.x) <= kMaxRasterCoordinate &&
              std::fabs(v[i].position.y) <= kMaxRasterCoordinate))
            return false;
    }
    for (std::uint32_t i = 0; i < op.indexCount; ++i) {
        if (index[i] < 0 || static_cast<std::uint32_t>(index[i]) >= op.count) return false;
    }
    RasterTarget target;
    // Direct stands last because it flushes SDL's queue, which is wasted if the op is refused
    // anyway.
    if (op.indexCount % 3 != 0 || op.count < 3 || !Direct(renderer, pixels, target)) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // The rects below change the renderer's blend mode and colour; both are put back at the end
    // for the ops that follow.
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    bool queued = false;  // a rect went to SDL: its queue is made before the next triangle
    auto triangle = [&](const int k[3]) {
        if (queued) {
            if (!Direct(renderer, pixels, target)) return;
            queued = false;
        }
        BlendWhiteTriangle(target, ToRaster(v[k[0]]), ToRaster(v[k[1]]), ToRaster(v[k[2]]));
    };
    // Holds the triangle still waiting for a partner; -1 in the first place means there is none.
    int prev[3] = {-1, -1, -1};
    for (std::uint32_t i = 0; i < op.indexCount; i += 3) {
        const int k0 = index[i], k1 = index[i + 1], k2 = index[i + 2];
        if (prev[0] == -1) {
            prev[0] = k0;
            prev[1] = k1;
            prev[2] = k2;
            continue;
        }
        // Two shared corners mean a shared edge: 0,1,2 followed by 0,2,3 share 0 and 2.
        int common = 0;
        for (int p : prev) common += (p == k0 || p == k1 || p == k2) ? 1 : 0;
        bool quad = common == 2;
        int A = -1, B = -1, C = -1, C2 = -1;
        if (quad) {
            const float x0 = v[k0].position.x, y0 = v[k0].position.y;
            const float x1 = v[k1].position.x, y1 = v[k1].position.y;
            const float x2 = v[k2].position.x, y2 = v[k2].position.y;
            // A is the top-left corner, B the bottom-right, C the new triangle's third and C2 the
            // waiting one's. With 0 at (0,0), 1 at (10,0), 2 at (10,10), 3 at (0,10) and triangles
            // 0,1,2 and 0,2,3, that gives A 0, B 2, C 3 and C2 1. A triangle with no such corners
            // still gets a pick here, which the rectangle test then turns down.
            if (x0 <= x1 && y0 <= y1) {
                A = x0 <= x2 && y0 <= y2 ? k0 : k2;
            } else {
                A = x1 <= x2 && y1 <= y2 ? k1 : k2;
            }
            if (x0 >= x1 && y0 >= y1) {
                B = x0 >= x2 && y0 >= y2 ? k0 : k2;
            } else {
                B = x1 >= x2 && y1 >= y2 ? k1 : k2;
            }
            C = k0 != A && k0 != B ? k0 : k1 != A && k1 != B ? k1 : k2;
            C2 = prev[0] != A && prev[0] != B ? prev[0] : prev[1] != A && prev[1] != B ? prev[1] : prev[2];
            const float ax = v[A].position.x, ay = v[A].position.y, bx = v[B].position.x,
                        by = v[B].position.y;
            auto rectangle = [&](int k) {
                const float cx = v[k].position.x, cy = v[k].position.y;
                return (ax == cx && by == cy) || (ay == cy && bx == cx);
            };
            // Both remaining corners must complete the upright rectangle, and all four colours
            // must agree, since a rect is filled in one colour. A gradient is therefore drawn as
            // triangles.
            quad = rectangle(C) && rectangle(C2) && ColorEq(v[A].color, v[B].color) &&
                   ColorEq(v[A].color, v[C].color) && ColorEq(v[A].color, v[C2].color);
        }
        if (quad) {
            // A white texel spans no source rect, so SDL fills the rect in the first vertex's colour.
            const SDL_Color col = v[k0].color;
            const SDL_FRect d{v[A].position.x, v[A].position.y, v[B].position.x - v[A].position.x,
                              v[B].position.y - v[A].position.y};
            // A rectangle without width or height draws nothing, but its two triangles still count
            // as used.
            if (d.w != 0.0f && d.h != 0.0f) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(renderer, &d);
                queued = true;
            }
            prev[0] = -1;
        } else {
            // Only the waiting triangle is drawn; the new one takes its place, as it may pair with
            // the one after it.
            triangle(prev);
            prev[0] = k0;
            prev[1] = k1;
            prev[2] = k2;
        }
    }
    // The last triangle has no successor to pair with.
    if (prev[0] != -1) triangle(prev);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    return true;
}

// False hands the copy back to SDL. That covers scaled copies, source rects that start below zero
// or are empty, textures without pixels at hand, and targets without alpha.
bool DrawList::MakeCopy(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const {
    RasterTarget target;
    if (!op.exact || op.src[0] < 0 || op.src[1] < 0 || op.src[2] <= 0 || op.src[3] <= 0 || !op.pixels ||
        !Direct(renderer, pixels, target) || !target.alpha)
        return false;
    // The pitch counts pixels, not bytes: with pitch 256, source corner (3, 2) is 2 * 256 + 3 =
    // 515 pixels in. The cast widens the product before it is formed.
    const std::uint32_t* from = op.pixels + static_cast<std::ptrdiff_t>(op.src[1]) * op.pitch + op.src[0];
    return BlendCopy(target, from, op.pitch, op.src[2], op.src[3], static_cast<int>(op.dst[0]),
                     static_cast<int>(op.dst[1]), Byte(op.rgba, 24), Byte(op.rgba, 16), Byte(op.rgba, 8),
                     Byte(op.rgba, 0), op.rgbaPixels);
}

// A blended fill left to SDL relies on the renderer's draw blend mode being BLEND already; the
// opaque fill switches it off and restores it for that reason. The draw colour is not restored, so
// each op that needs one sets its own.
void DrawList::Make(SDL_Renderer* renderer, const Op& op, SDL_Surface* pixels) const {
    switch (op.kind) {
        case Kind::kClear:
            SDL_SetRenderDrawColor(renderer, Byte(op.rgba, 24), Byte(op.rgba, 16), Byte(op.rgba, 8),
                                   Byte(op.rgba, 0));
            SDL_RenderClear(renderer);
            break;
        case Kind::kCopy: {
            if (pixels && MakeCopy(renderer, op, pixels)) break;
            // Colour and alpha modulation stay with the texture after the call, so they are set
            // anew for each copy.
            SDL_SetTextureColorMod(op.texture, Byte(op.rgba, 24), Byte(op.rgba, 16), Byte(op.rgba, 8));
            SDL_SetTextureAlphaMod(op.texture, Byte(op.rgba, 0));
            const SDL_Rect src{op.src[0], op.src[1], op.src[2], op.src[3]};
            const SDL_FRect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
            SDL_RenderCopyF(renderer, op.texture, &src, &dst);
            break;
        }
        case Kind::kFill: {
            if (op.on && pixels && MakeFill(renderer, op, pixels)) break;
            // An opaque fill replaces what is under it: far cheaper than blending in software.
            if (!op.on) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, Byte(op.rgba, 24), Byte(op.rgba, 16), Byte(op.rgba, 8),
                                   Byte(op.rgba, 0));
            const SDL_Rect r{static_cast<int>(op.dst[0]), static_cast<int>(op.dst[1]),
                             static_cast<int>(op.dst[2]), static_cast<int>(op.dst[3])};
            SDL_RenderFillRect(renderer, &r);
            if (!op.on) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case Kind::kGeometry:
            // The vertices carry the colour here; a tint left on this texture by an earlier copy
            // would multiply into it.
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
            }
            if (op.white && pixels && MakeTriangles(renderer, op, pixels)) break;
            SDL_RenderGeometry(renderer, op.texture, vertices_.data() + op.first, static_cast<int>(op.count),
                               indices_.data() + op.firstIndex, static_cast<int>(op.indexCount));
            break;
        case Kind::kClip:
            if (op.on) {
                const SDL_Rect r = ToSdl(op.box);
                SDL_RenderSetClipRect(renderer, &r);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
            break;
    }
}

// Ops before the starting index count as drawn already. A clip among them is not set again, so the
// renderer must still have it.
void DrawList::Draw(SDL_Renderer* renderer, std::size_t from, SDL_Surface* pixels) const {
    for (std::size_t i = from; i < ops_.size(); ++i) Make(renderer, ops_[i], pixels);
}

// Replays the whole list once per area, so the areas must not overlap, or blended ops would be
// applied twice where they do. The renderer is left without a clip.
void DrawList::DrawWithin(SDL_Renderer* renderer, const std::vector<PixelRect>& areas,
                          SDL_Surface* pixels) const {
    for (const PixelRect& area : areas) {
        PixelRect limit = area;
        SDL_Rect r = ToSdl(limit);
        SDL_RenderSetClipRect(renderer, &r);
        for (const Op& op : ops_) {
            if (op.kind == Kind::kClip) {
                // A recorded clip can only narrow the area, and taking it away returns to the
                // area, not to the whole target. Area x 100 to 200 with clip x 150 to 300 leaves
                // 150 to 200.
                limit = op.on ? op.box.Intersect(area) : area;
                r = ToSdl(limit);
                SDL_RenderSetClipRect(renderer, &r);
                continue;
            }
            if (!op.box.Overlaps(limit)) continue;
            if (op.kind == Kind::kClear) {
                // A clear ignores the clip: the same colour as a plain fill of the area instead.
                Op fill = op;
                fill.kind = Kind::kFill;
                fill.on = false;
                fill.dst[0] = static_cast<float>(limit.x);
                fill.dst[1] = static_cast<float>(limit.y);
                fill.dst[2] = static_cast<float>(limit.w);
                fill.dst[3] = static_cast<float>(limit.h);
                Make(renderer, fill, pixels);
                continue;
            }
            Make(renderer, op, pixels);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Offsets are not compared, only the vertices and indices they lead to, since those move when
// earlier ops change. Floats are compared by their bytes: 0.0 and -0.0 count as different, which
// costs a redraw but misses nothing.
bool DrawList::Same(const Op& a, const DrawList& other, const Op& b) const {
    if (a.kind != b.kind || a.on != b.on || a.rgba != b.rgba || a.serial != b.serial || a.count != b.count ||
        a.indexCount != b.indexCount || std::memcmp(a.src, b.src, sizeof a.src) != 0 ||
        std::memcmp(a.dst, b.dst, sizeof a.dst) != 0)
        return false;
    if (a.kind != Kind::kGeometry) return true;
    return std::memcmp(vertices_.data() + a.first, other.vertices_.data() + b.first,
                       sizeof(SDL_Vertex) * a.count) == 0 &&
           std::memcmp(indices_.data() + a.firstIndex, other.indices_.data() + b.firstIndex,
                       sizeof(int) * a.indexCount) == 0;
}

// Taking a clip away can alter pixels anywhere, so it reaches the whole target. A clip's box is
// recorded uncut and is cut here.
PixelRect DrawList::Reach(const Op& op) const {
    return op.kind == Kind::kClip && !op.on ? Target() : op.box.Intersect(Target());
}

// True means redrawing the areas in out is enough, and none at all means the frames match. On
// false the whole frame must be drawn, whatever out holds.
bool DrawList::Differences(const DrawList& before, std::vector<PixelRect>& out) const {
    out.clear();
    if (width_ != before.width_ || height_ != before.height_ || ops_.empty() || before.ops_.empty())
        return false;
    const Op& clear = ops_.front();
    // The clear lies under everything, so a new background colour changes the whole target.
    if (clear.kind != Kind::kClear || !Same(clear, before, before.ops_.front())) return false;
    auto add = [&out](const PixelRect& r) {
        if (!r.Empty()) out.push_back(r);
    };
    const std::size_t n = ops_.size(), m = before.ops_.size();
    if (n == m) {
        for (std::size_t i = 1; i < n; ++i) {
            if (Same(ops_[i], before, before.ops_[i])) continue;
            // Both places are needed: something that moved must be drawn where it is now and wiped
            // from where it was.
            add(Reach(ops_[i]));
            add(before.Reach(before.ops_[i]));
        }
    } else {
        // Ops put in or taken out: what lies between the common start and the common end.
        std::size_t head = 1;
        while (head < n && head < m && Same(ops_[head], before, before.ops_[head])) ++head;
        // Going from clear, A, B to clear, A, X, B gives head 2 and tail 1, so only X is redrawn.
        // The tail stops at the head: when one of two equal ops is removed, it would otherwise be
        // matched twice and its area lost.
        std::size_t tail = 0;
        while (tail < n - head && tail < m - head &&
               Same(ops_[n - 1 - tail], before, before.ops_[m - 1 - tail]))
            ++tail;
        for (std::size_t i = head; i < n - tail; ++i) add(Reach(ops_[i]));
        for (std::size_t i = head; i < m - tail; ++i) add(before.Reach(before.ops_[i]));
    }
    // A scaled copy is not cut pixel for pixel by a clip: an area that reaches one takes it whole.
    // Areas that overlap are merged (each is drawn on its own, and a pixel must be drawn once).
    auto settle = [this, &out] {
        // Growing an area can make it touch another scaled copy or another area, so passes repeat
        // until one changes nothing. This ends because areas grow only up to the target and
        // merging makes them fewer.
        for (bool changed = true; changed;) {
            changed = false;
            for (PixelRect& area : out) {
                for (const Op& op : ops_) {
                    if (op.kind != Kind::kCopy || op.exact || !op.box.Overlaps(area) || area.Contains(op.box))
                        continue;
                    area = area.Union(op.box);
                    changed = true;
                }
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                for (std::size_t j = i + 1; j < out.size();) {
                    if (!out[i].Overlaps(out[j])) {
                        ++j;
                        continue;
                    }
                    out[i] = out[i].Union(out[j]);
                    // The next area slides into place j, so j stays. Areas already passed over may
                    // overlap the grown one; the next pass finds them.
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                }
            }
        }
    };
    settle();
    if (out.size() > kMaxAreas) {
        PixelRect all;
        for (const PixelRect& r : out) all = all.Union(r);
        out.assign(1, all);
        // The single box may now cut through scaled copies that none of the separate areas
        // touched.
        settle();
    }
    // The areas no longer overlap, so the sum counts no pixel twice. On a 1280 by 720 target the
    // limit is 552960 pixels: one area of 1000 by 500 is worth drawing alone, one of 1000 by 600
    // is not.
    double covered = 0;
    for (const PixelRect& r : out) covered += static_cast<double>(r.w) * r.h;
    return covered < kWholeShare * static_cast<double>(width_) * height_;
}

}  // namespace engine
